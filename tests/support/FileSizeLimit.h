#pragma once

#include <sys/resource.h>

#include <csignal>

namespace halvorin::testing {

/// While it lives no file of this process can grow beyond `bytes`, as on a full disk. File modes would not stop root;
/// this does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes = 100)
    {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit small{bytes, m_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_limit{};
    void (*m_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

} // namespace halvorin::testing
