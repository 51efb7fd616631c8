#pragma once

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace halvorin {

/// Owns a descriptor and closes it. A negative number, as a failed `open` gives, is "none".
class FileDescriptor {
public:
    explicit FileDescriptor(int number = -1)
        : m_number(number)
    {
    }

    FileDescriptor(FileDescriptor&& other) noexcept
        : m_number(std::exchange(other.m_number, -1))
    {
    }

    FileDescriptor& operator=(FileDescriptor other) noexcept
    {
        std::swap(m_number, other.m_number);
        return *this;
    }

    ~FileDescriptor()
    {
        if (*this)
            ::close(m_number);
    }

    explicit operator bool() const { return m_number >= 0; }
    int get() const { return m_number; }

private:
    int m_number;
};

/// The error of the system call that has just failed.
inline std::error_code lastSystemError()
{
    return {errno, std::generic_category()};
}

} // namespace halvorin
