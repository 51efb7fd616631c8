#pragma once

#include "platform/ProcessTable.h"

#include <optional>

namespace halvorin {

/// The code-signing service. May be asked on any thread; answers nothing for code that it cannot examine.
class CodeSignatures {
public:
    struct Signature {
        /// Signed by Apple itself.
        bool apple = false;
        /// Of the leaf certificate.
        std::optional<QString> commonName;

        bool operator==(const Signature&) const = default;
    };

    virtual ~CodeSignatures() = default;

    virtual std::optional<Signature> ofFile(const QString& path) const = 0;
    virtual std::optional<Signature> ofProcess(ProcessID pid) const = 0;
};

} // namespace halvorin
