#pragma once

#include "base/Expected.h"
#include "base/FileDescriptor.h"

#include <QString>

#include <optional>

namespace halvorin {

/// The folder that stands for the Mac's "/", and the translation between Mac paths and this machine's paths.
/// Symbolic links and ".." never lead out of it. Without a folder, this machine's own "/" is used as it is.
class MacFolder {
public:
    enum class LastLink { follow, keep };

    MacFolder() = default;
    /// `root` is an existing folder.
    explicit MacFolder(const QString& root);

    /// The folder named by HALVORIN_ROOT; the error is one line for the user.
    static Expected<MacFolder, QString> fromEnvironment();

    bool isSet() const { return m_isSet; }

    QString home() const;
    QString applicationSupportFolder() const;
    QString cachesFolder() const;
    QString preferencesFolder() const;
    QString autostartFolder() const;

    /// The Mac path without links, "." and "..". What does not exist is kept as it is written.
    Expected<QString> resolved(const QString& macPath, LastLink lastLink = LastLink::follow) const;
    Expected<QString> nativePath(const QString& macPath, LastLink lastLink = LastLink::follow) const;
    /// This machine's path of one of Halvorin's own files or folders below the home folder: the links on the way to
    /// the home folder are resolved, none after it, so that `openWithoutLinks` refuses a link anywhere below it. Other
    /// paths as `nativePath` with `LastLink::keep`.
    Expected<QString> ownNativePath(const QString& macPath) const;
    /// Nothing for a path outside the folder.
    std::optional<QString> macPath(const QString& nativePath) const;

private:
    QString standardFolder(const char* onMac, const char* variable, const char* fallback) const;

    /// Without a closing slash.
    QString m_root;
    bool m_isSet = false;
};

/// Opens this machine's path, or fails with `too_many_symbolic_link_levels` where any name in it is a link. Where the
/// kernel cannot resolve the path so, each folder on the way is opened in turn, to the same effect.
FileDescriptor openWithoutLinks(const QString& nativePath, int flags, mode_t mode = 0);

} // namespace halvorin
