#pragma once

#include "base/Date.h"
#include "base/Expected.h"
#include "base/MacText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace halvorin {

struct FileInfo {
    /// `link` only from `entryInfo`.
    enum class Kind { regular, folder, link, other };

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
    /// The names that the file has in all, in this folder and in others.
    qint64 links = 1;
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

/// Why one of Halvorin's own files could not be written, in the terms in which the user can act on it.
enum class WriteFailure {
    readOnly,
    /// The folder, or a folder on the way, belongs to another user or is closed to Halvorin.
    notPermitted,
    noSpace,
    /// The disk answered a write, a flush or an opening with an error of its own.
    diskError,
    /// The disk answered a read with an error of its own.
    readError,
    /// Another connection holds the file locked.
    inUse,
    /// A link, or something else that is not a plain file or folder, stands where the file or its folder belongs, or a
    /// link on the way to it.
    notOwnFile,
    /// The file holds migrations that this version does not know.
    newerVersion,
    /// The file that is open is no longer the one at its path: it was moved away or replaced, or the disk that holds it
    /// was removed.
    moved,
    other,
};

/// The cause that the system's error gives for a failed write.
WriteFailure writeFailure(std::error_code error);

/// Something that stood where one of Halvorin's own files or folders belongs, and was moved aside.
struct SetAside {
    QString path;
    /// "a link", "a folder", "a file", "a file with more than one name", or "something that is not a file".
    QString found;
    /// Why it could not be moved aside. It is then still at `path`, and nothing may be read or written there; it is not
    /// among `Files::setAside`, and the caller's own failure tells of it.
    std::error_code failure;

    bool operator==(const SetAside&) const = default;
};

/// Files and folders, by their Mac paths. Every operation may be called on any thread, and follows symbolic links
/// unless it says otherwise.
///
/// Halvorin's own files are never reached through a link: below the home folder, `writeAtomically`, `createFolder`
/// and `setMode` follow no link, neither at the path nor at a folder on the way, and fail with
/// `too_many_symbolic_link_levels` where they find one; `claim` moves aside whatever is not Halvorin's own at the
/// path. The folders on the way are the user's, so a link there is refused, never moved.
class Files {
public:
    virtual ~Files() = default;

    virtual QString home() const = 0;
    virtual QString applicationSupportFolder() const = 0;
    virtual QString cachesFolder() const = 0;

    virtual Expected<FileInfo> info(const QString& path) const = 0;
    /// As `info`, but of a link itself rather than what it leads to.
    virtual Expected<FileInfo> entryInfo(const QString& path) const = 0;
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
    /// The same for one of Halvorin's own files, with no link below the home folder resolved, so that opening it
    /// without following links (`SQLITE_OPEN_NOFOLLOW`) refuses a link anywhere there.
    virtual QString ownNativePath(const QString& path) const = 0;

    /// Replaces the file in one step, or leaves it as it was. `mode` is that of a file that did not exist. The new file
    /// is written and renamed within its folder, opened as the class says; a link at the path is replaced, and what it
    /// leads to is never touched.
    virtual std::error_code writeAtomically(const QString& path, const QByteArray& bytes, int mode) = 0;
    /// Creates the missing folders on the way too. An existing folder is no error; a link at the path is
    /// `too_many_symbolic_link_levels`, whatever it leads to.
    virtual std::error_code createFolder(const QString& path, int mode) = 0;
    /// Of a file or folder, never of what a link at the path leads to.
    virtual std::error_code setMode(const QString& path, int mode) = 0;
    /// Never replaces something at `to`. A link is moved, not its target.
    virtual std::error_code move(const QString& from, const QString& to) = 0;
    /// Removes a file, a link, or a folder with all in it. Finding nothing there is no error.
    virtual std::error_code remove(const QString& path) = 0;

    bool exists(const MacText& path) const { return bool(info(path)); }
    /// At a path of the Mac's, which an app or a record gave.
    Expected<FileInfo> info(const MacText& path) const;
    Expected<QByteArray> read(const MacText& path, qint64 sizeLimit) const;

    /// Makes sure that nothing but Halvorin's own file or folder of `kind`, or nothing at all, is at `path`: anything
    /// else there, a link above all, is moved aside under a name beside it and kept in `setAside`, which the
    /// application logs and shows. A file with another name elsewhere is not Halvorin's own either, since writing it
    /// would write that other file. What a link leads to is never touched. Nothing when all was well, else what was
    /// found; when its `failure` is set, it could not be moved and the caller must leave the path alone.
    std::optional<SetAside> claim(const QString& path, FileInfo::Kind kind);
    /// What `claim` moved aside in this run, the oldest first.
    std::vector<SetAside> setAside() const;
    /// The first folder below the home folder on the way to `path` that is a link, if any.
    std::optional<QString> linkOnTheWay(const QString& path) const;

private:
    struct Found {
        std::mutex mutex;
        std::vector<SetAside> setAside;
    };

    /// Shared by copies, which stand for the same folders.
    std::shared_ptr<Found> m_found = std::make_shared<Found>();
};

} // namespace halvorin
