#pragma once

#include "support/TestMac.h"

#include <sys/fsuid.h>
#include <unistd.h>

namespace halvorin::testing {

/// While it lives, file modes bind this thread even when the tests run as root.
class Unprivileged {
public:
    explicit Unprivileged(TestMac& mac)
    {
        constexpr uid_t nobody = 65534;
        mac.files.setMode("/", 0755);
        if (::geteuid() == 0)
            ::setfsuid(nobody);
    }

    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    ~Unprivileged() { ::setfsuid(::geteuid()); }
};

} // namespace halvorin::testing
