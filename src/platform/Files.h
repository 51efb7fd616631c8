#pragma once

#include "base/Date.h"
#include "base/Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <system_error>

namespace halvorin {

struct FileInfo {
    enum class Kind { regular, folder, other };

    /// Differs whenever the file was written, replaced or given another mode, even with its date put back.
    struct Revision {
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNanoseconds = 0;
        qint64 changedNanoseconds = 0;

        bool operator==(const Revision&) const = default;
    };

    Kind kind = Kind::other;
    qint64 size = 0;
    bool executable = false;
    std::optional<Date> created;
    Date modified;
    Revision revision;
};

/// Whether the error says that nothing is at the path, rather than that it could not be reached.
inline bool isAbsence(std::error_code error)
{
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

/// Files and folders, by their Mac paths. Every operation may be called on any thread, and follows symbolic links
/// unless it says otherwise.
class Files {
public:
    virtual ~Files() = default;

    virtual QString home() const = 0;
    virtual QString applicationSupportFolder() const = 0;
    virtual QString cachesFolder() const = 0;

    virtual Expected<FileInfo> info(const QString& path) const = 0;
    /// The names in a folder, hidden ones included, in no particular order.
    virtual Expected<QStringList> list(const QString& folder) const = 0;
    /// Reads regular files only, so a pipe or a device can never block it. A file of more than `sizeLimit` bytes
    /// gives `file_too_large`.
    virtual Expected<QByteArray> read(const QString& path, qint64 sizeLimit) const = 0;
    /// The error with which `read` would fail to open the file, if any.
    virtual std::error_code checkReadable(const QString& path) const = 0;
    /// The path with every symbolic link, "." and ".." resolved, as far as it exists.
    virtual QString resolvingLinks(const QString& path) const = 0;
    /// The name by which a library that opens files itself, such as SQLite, finds the file. Never shown or stored.
    virtual QString nativePath(const QString& path) const = 0;

    /// Replaces the file in one step, or leaves it as it was. `mode` is that of a file that did not exist.
    virtual std::error_code writeAtomically(const QString& path, const QByteArray& bytes, int mode) = 0;
    /// Creates the missing folders on the way too. An existing folder is no error.
    virtual std::error_code createFolder(const QString& path, int mode) = 0;
    virtual std::error_code setMode(const QString& path, int mode) = 0;
    /// Never replaces something at `to`. A link is moved, not its target.
    virtual std::error_code move(const QString& from, const QString& to) = 0;
    /// Removes a file, a link, or a folder with all in it. Finding nothing there is no error.
    virtual std::error_code remove(const QString& path) = 0;

    bool exists(const QString& path) const { return bool(info(path)); }
};

} // namespace halvorin
