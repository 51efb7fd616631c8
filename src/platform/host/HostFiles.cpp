/*
 * Carries out file operations with Linux system calls, on paths that `m_folder` has first turned
 * into this machine's own. Queries and reads resolve links, except that `entryInfo` keeps the last
 * one. Changes go through `openOwn`, and apart from `setMode` they act by name inside the opened
 * parent folder, so swapping a folder on the way does not redirect them. Errors are mostly taken
 * from errno, so `lastSystemError` has to follow the failed call directly.
 */
#include "platform/host/HostFiles.h"

#include "base/Unicode.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace halvorin {

namespace {

std::error_code outcome(int result)
{
    return result == 0 ? std::error_code() : lastSystemError();
}

// Two seconds and 5 ns give 2000000005. The sum is unsigned because signed overflow would be
// undefined.
qint64 nanoseconds(const statx_timestamp& time)
{
    // Wraps for dates that only a forger would set; it is compared, never counted with.
    return qint64(quint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec);
}

// A double holds present-day times to about a quarter of a microsecond; `revision` carries whole
// nanoseconds instead.
Date date(const statx_timestamp& time)
{
    return Date::fromSeconds(double(time.tv_sec) + time.tv_nsec / 1e9);
}

FileInfo::Kind kind(mode_t mode)
{
    if (S_ISREG(mode))
        return FileInfo::Kind::regular;
    if (S_ISLNK(mode))
        return FileInfo::Kind::link;
    return S_ISDIR(mode) ? FileInfo::Kind::folder : FileInfo::Kind::other;
}

/// A name that no other writer picks at the same moment; `O_EXCL` settles the rare clash.
QByteArray temporaryName()
{
    // The process number separates processes and the counter separates threads; the random part
    // tells apart leftovers of an earlier process with the same number.
    static std::atomic<quint32> counter = 0;
    return ".halvorin-" + QByteArray::number(::getpid()) + "-" + QByteArray::number(++counter) + "-"
        + QByteArray::number(QRandomGenerator::system()->generate(), 36);
}

// A write may take only part: if 4096 of 10000 bytes go through, the loop goes on with 5904. The
// fsync puts the contents on the disk before the caller renames the file.
std::error_code writeAll(const FileDescriptor& file, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(::write(file.get(), bytes.data(), size_t(bytes.size())));
        if (written < 0)
            return lastSystemError();
        bytes = bytes.sliced(written);
    }
    return outcome(::fsync(file.get()));
}

} // namespace

HostFiles::HostFiles(MacFolder folder)
    : m_folder(std::move(folder))
{
}

QByteArray HostFiles::systemName(const QString& path, MacFolder::LastLink lastLink) const
{
    return m_folder.nativePath(path, lastLink).valueOr({}).toUtf8();
}

QString HostFiles::nativePath(const QString& path) const
{
    return m_folder.nativePath(path).valueOr({});
}

// Unlike `nativePath`, gives back the path itself when it cannot be resolved.
QString HostFiles::resolvingLinks(const QString& path) const
{
    return m_folder.resolved(path).valueOr(path);
}

Expected<FileInfo> HostFiles::info(const QString& path) const
{
    return infoOf(path, MacFolder::LastLink::follow);
}

Expected<FileInfo> HostFiles::entryInfo(const QString& path) const
{
    return infoOf(path, MacFolder::LastLink::keep);
}

Expected<FileInfo> HostFiles::infoOf(const QString& path, MacFolder::LastLink lastLink) const
{
    const auto native = m_folder.nativePath(path, lastLink);
    if (!native)
        return native.error();
    // Must agree with the resolution above, or the system would follow the link that was kept.
    const int flags = lastLink == MacFolder::LastLink::keep ? AT_SYMLINK_NOFOLLOW : 0;
    struct statx status = {};
    if (::statx(AT_FDCWD, native->toUtf8(), flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return lastSystemError();
    // Not every file system records a creation time, so the mask is asked. The revision includes
    // the ctime, which still changes when a program sets the mtime back.
    return FileInfo{
        .kind = kind(status.stx_mode),
        .size = qint64(status.stx_size),
        .links = qint64(status.stx_nlink),
        .executable = (status.stx_mode & 0111) != 0,
        .created = status.stx_mask & STATX_BTIME ? std::optional(date(status.stx_btime)) : std::nullopt,
        .modified = date(status.stx_mtime),
        .revision = {status.stx_ino, qint64(status.stx_size), nanoseconds(status.stx_mtime),
            nanoseconds(status.stx_ctime)},
    };
}

Expected<QStringList> HostFiles::list(const QString& folder) const
{
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(systemName(folder)), ::closedir);
    if (!stream)
        return lastSystemError();
    QStringList names;
    while (true) {
        // A null entry means either the end or an error, and only errno tells them apart. It is
        // reset in each round because the calls in between may change it.
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (!entry)
            return errno == 0 ? Expected<QStringList>(names) : lastSystemError();
        const QString name = Unicode::fromLossyUtf8(static_cast<const char*>(entry->d_name));
        if (name != u"." && name != u"..")
            names.append(name);
    }
}

// O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe, and O_NOCTTY keeps
// a terminal from becoming the process's own.
Expected<FileDescriptor> HostFiles::openRegularFile(const QString& path) const
{
    const auto native = m_folder.nativePath(path);
    if (!native)
        return native.error();
    // The kind is asked of the open file, so that nobody can swap in a pipe between a check and the read.
    FileDescriptor file(::open(native->toUtf8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status = {};
    if (!file || ::fstat(file.get(), &status) != 0)
        return lastSystemError();
    if (!S_ISREG(status.st_mode))
        return std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    return file;
}

Expected<QByteArray> HostFiles::read(const QString& path, qint64 sizeLimit) const
{
    const auto file = openRegularFile(path);
    if (!file)
        return file.error();
    const auto tooLarge = std::make_error_code(std::errc::file_too_large);
    // Spares reading a file that is plainly too large. The loop below still counts, as the file
    // may grow or report a size of 0, as many in /proc do.
    if (struct stat status = {}; ::fstat(file->get(), &status) == 0 && status.st_size > sizeLimit)
        return tooLarge;

    QByteArray bytes;
    std::array<char, 16384> buffer;
    // With a limit of 100, a file of exactly 100 bytes gets one more read, which finds the end;
    // one that has grown to 101 leaves the loop as too large.
    while (bytes.size() <= sizeLimit) {
        const ssize_t count = TEMP_FAILURE_RETRY(::read(file->get(), buffer.data(), buffer.size()));
        if (count < 0)
            return lastSystemError();
        if (count == 0)
            return bytes;
        bytes.append(buffer.data(), count);
    }
    return tooLarge;
}

std::error_code HostFiles::checkReadable(const QString& path) const
{
    const auto file = openRegularFile(path);
    return file ? std::error_code() : file.error();
}

QString HostFiles::ownNativePath(const QString& path) const
{
    return m_folder.ownNativePath(path).valueOr({});
}

Expected<FileDescriptor> HostFiles::openOwn(const QString& path, int flags) const
{
    const auto native = m_folder.ownNativePath(path);
    if (!native)
        return native.error();
    FileDescriptor opened = openWithoutLinks(*native, flags);
    if (!opened)
        return lastSystemError();
    return opened;
}

// "/a/b" opens "/a" and "/b" opens "/". "/a/b/" opens "/a/b", and the last section is then empty.
Expected<FileDescriptor> HostFiles::openParentFolder(const QString& path) const
{
    const qsizetype slash = path.lastIndexOf('/');
    return openOwn(slash > 0 ? path.left(slash) : QString("/"), O_RDONLY | O_DIRECTORY);
}

// Readers see either the old contents or the new, never a part, because the bytes go to a
// temporary file that is renamed over the name. If only the last sync fails, an error is returned
// although the new file is already in place.
std::error_code HostFiles::writeAtomically(const QString& path, const QByteArray& bytes, int mode)
{
    const auto folder = openParentFolder(path);
    if (!folder)
        return folder.error();
    const QByteArray name = path.section('/', -1).toUtf8();
    if (name.isEmpty())
        return std::make_error_code(std::errc::is_a_directory);
    // An existing file keeps its permissions; `mode` counts only for a new one. A link is not a
    // regular file here, and the rename replaces the link itself.
    if (struct stat existing = {};
        ::fstatat(folder->get(), name, &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode))
        mode = int(existing.st_mode & 0777);

    const QByteArray temporary = temporaryName();
    // Private until fchmod sets the final mode, which the umask does not trim as it would a mode
    // given here.
    const FileDescriptor file(
        ::openat(folder->get(), temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file)
        return lastSystemError();
    std::error_code error = outcome(::fchmod(file.get(), mode_t(mode)));
    if (!error)
        error = writeAll(file, bytes);
    // Renamed within the folder that was opened, so a link put in place of the folder meanwhile changes nothing.
    if (!error)
        error = outcome(::renameat(folder->get(), temporary, folder->get(), name));
    // The error was stored before this, so the cleanup cannot overwrite it.
    if (error) {
        ::unlinkat(folder->get(), temporary, 0);
        return error;
    }
    // The new name lives in the folder, which is only on the disk once the folder is.
    return outcome(::fsync(folder->get()));
}

// Makes missing parents too, with the same mode: for "/a/b/c" where only "/a" exists, it makes
// "/a/b" first. The umask applies, and a folder already there keeps its mode.
std::error_code HostFiles::createFolder(const QString& path, int mode)
{
    if (const auto existing = entryInfo(path)) {
        // A link gets past this check, but is left to `openOwn` to judge.
        if (existing->kind != FileInfo::Kind::folder && existing->kind != FileInfo::Kind::link)
            return make_error_code(std::errc::file_exists);
        // A folder that is there counts only when no link leads to it.
        const auto opened = openOwn(path, O_PATH | O_DIRECTORY);
        return opened ? std::error_code() : opened.error();
    }
    // For "/a" the slash is at 0, which ends the recursion at the root.
    if (const qsizetype slash = path.lastIndexOf('/');
        slash > 0 && info(path.left(slash)).valueOr({}).kind != FileInfo::Kind::folder) {
        if (const auto error = createFolder(path.left(slash), mode))
            return error;
    }
    const auto folder = openParentFolder(path);
    if (!folder)
        return folder.error();
    const QByteArray name = path.section('/', -1).toUtf8();
    // Something that appeared under this name since the check above counts as success.
    return ::mkdirat(folder->get(), name, mode_t(mode)) == 0 || errno == EEXIST ? std::error_code() : lastSystemError();
}

std::error_code HostFiles::setMode(const QString& path, int mode)
{
    // Set on what was opened, so that nothing put in its place after a check can be given the mode. Opened only as a
    // path: closing a file that was opened for reading would drop the locks that SQLite holds on it in this process.
    const auto file = openOwn(path, O_PATH);
    if (!file)
        return file.error();
    struct stat status = {};
    if (::fstat(file->get(), &status) != 0)
        return lastSystemError();
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return std::make_error_code(std::errc::invalid_argument);
    // fchmod refuses a descriptor opened with O_PATH. The entry in /proc leads to the very file
    // that is open, whatever its name now points to.
    return outcome(::chmod(("/proc/self/fd/" + QByteArray::number(file->get())).constData(), mode_t(mode)));
}

std::error_code HostFiles::move(const QString& from, const QString& to)
{
    const auto fromFolder = openParentFolder(from);
    if (!fromFolder)
        return fromFolder.error();
    const auto toFolder = openParentFolder(to);
    if (!toFolder)
        return toFolder.error();
    // Fails when the target exists, instead of overwriting it, and also when the two folders are
    // on different file systems.
    return outcome(::renameat2(fromFolder->get(), from.section('/', -1).toUtf8(), toFolder->get(),
        to.section('/', -1).toUtf8(), RENAME_NOREPLACE));
}

std::error_code HostFiles::replace(const QString& from, const QString& to)
{
    // The folders are compared as text, so two spellings of one folder are refused. One open
    // folder then serves both names and the final sync.
    if (from.section('/', 0, -2) != to.section('/', 0, -2))
        return make_error_code(std::errc::cross_device_link);
    const auto folder = openParentFolder(to);
    if (!folder)
        return folder.error();
    const QByteArray name = from.section('/', -1).toUtf8();
    // Flushes what was written through any descriptor, before the rename, so that a crash cannot
    // leave the new name with unfinished contents.
    if (const FileDescriptor file(::openat(folder->get(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        !file || ::fsync(file.get()) != 0)
        return lastSystemError();
    if (::renameat(folder->get(), name, folder->get(), to.section('/', -1).toUtf8()) != 0)
        return lastSystemError();
    return outcome(::fsync(folder->get()));
}

// What is already gone, or has no parent folder, counts as removed.
std::error_code HostFiles::remove(const QString& path)
{
    const auto folder = openParentFolder(path);
    if (!folder)
        return isAbsence(folder.error()) ? std::error_code() : folder.error();
    // Named through the folder that was opened, so that no link on the way is followed while it removes.
    const std::error_code error = removeIn(*folder, path.section('/', -1).toUtf8());
    return isAbsence(error) ? std::error_code() : error;
}

std::error_code HostFiles::removeIn(const FileDescriptor& folder, const QByteArray& name)
{
    // Tried first for everything, so a link is itself removed and its target left alone.
    if (::unlinkat(folder.get(), name, 0) == 0)
        return {};
    // Linux answers EISDIR for a folder, POSIX allows EPERM. EPERM can also mean a protected file,
    // which then fails to open as a folder below.
    if (errno != EISDIR && errno != EPERM)
        return lastSystemError();
    // A folder: emptied through a descriptor of its own, which no link put in its place later can lead astray.
    const FileDescriptor inner(::openat(folder.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!inner)
        return lastSystemError();
    // closedir closes the descriptor it was given, and `inner` is still needed for the removals,
    // hence the copy.
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::fdopendir(::dup(inner.get())), ::closedir);
    if (!stream)
        return lastSystemError();
    // Collected before anything is removed, because removing entries during readdir may change
    // what it returns. The names stay raw bytes, as they need not be valid UTF-8.
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(stream.get())) {
        const QByteArray entryName(static_cast<const char*>(entry->d_name));
        if (entryName != "." && entryName != "..")
            names.push_back(entryName);
    }
    for (const QByteArray& entryName : names) {
        // An entry that someone else removed meanwhile is no failure; another error stops here and
        // leaves the rest in place.
        if (const auto error = removeIn(inner, entryName); error && !isAbsence(error))
            return error;
    }
    // Fails if something was added to the folder after its names were read.
    return outcome(::unlinkat(folder.get(), name, AT_REMOVEDIR));
}

} // namespace halvorin
