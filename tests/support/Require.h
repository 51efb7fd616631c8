#pragma once

#include <QString>

#include <system_error>

namespace halvorin::testing {

/// How a fixture fails: it throws, naming what it was working on.
inline void require(std::error_code error, const QString& subject)
{
    if (error)
        throw std::system_error(error, subject.toStdString());
}

} // namespace halvorin::testing
