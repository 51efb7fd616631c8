#pragma once

#include <QString>

#include <optional>

namespace halvorin {

/// The running program's file, by this machine's path as it was at the start: an update moves the file itself away.
struct Executable {
    QString path;

    /// The "Name.app" of "Name.app/Contents/MacOS/program".
    std::optional<QString> bundle() const
    {
        const QString folder = path.section('/', 0, -4);
        const bool isInBundle = folder.endsWith(".app") && path.section('/', -3, -2) == u"Contents/MacOS";
        return isInBundle ? std::optional(folder) : std::nullopt;
    }
};

} // namespace halvorin
