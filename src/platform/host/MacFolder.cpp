/*
 * Translates between Mac paths and this machine's paths by putting the root in front or taking it
 * away, and follows links itself so that an absolute target starts again at the root. The work is
 * in resolved: a tidy path in which the kernel meets no link is returned unchanged, and others are
 * walked name by name. Both nativePath and ownNativePath build on it. openWithoutLinks refuses
 * links instead, with one openat2 call where possible and a walk through the folders otherwise.
 */
#include "platform/host/MacFolder.h"

#include "base/FileDescriptor.h"
#include "base/Unicode.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>

namespace halvorin {

namespace {

// Ends the walk when links lead in a circle: the 40th link is still followed, the 41st is an
// error.
constexpr int mostLinksInAPath = 40;

/// Without ".", ".." and spare slashes.
bool isTidy(const QString& path)
{
    // The added slash lets one test also catch the end of the path: "/a/.." becomes "/a/../". A
    // path that ends in a slash is untidy too, and so is "/" itself.
    const QString closed = path + '/';
    return !closed.contains(u"//") && !closed.contains(u"/./") && !closed.contains(u"/../");
}

/// One question to the kernel in place of one for each component. False also when it cannot tell.
bool isFreeOfLinks(const QString& nativePath)
{
    // A missing name counts as free of links, since a link before it would have failed first with
    // ELOOP.
    return openWithoutLinks(nativePath, O_PATH) || errno == ENOENT;
}

} // namespace

namespace {

/// Fails as `openat2` with `RESOLVE_NO_SYMLINKS` does where `name` in `folder` is a link.
FileDescriptor failAtLink(const FileDescriptor& folder, const QByteArray& name)
{
    // Kept because fstatat may overwrite errno. A link opened with O_DIRECTORY and O_NOFOLLOW can
    // fail with ENOTDIR, as a plain file does, so a second look has to tell them apart.
    const int error = errno;
    struct stat status = {};
    const bool isLink = ::fstatat(folder.get(), name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
    errno = isLink ? ELOOP : error;
    return FileDescriptor();
}

/// What `openat2` does, one folder at a time: each is opened without following a link, from the one before it.
FileDescriptor openEachFolder(const QByteArray& path, int flags, mode_t mode)
{
    const QList<QByteArray> names = path.split('/');
    FileDescriptor folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    // The last name is opened with the caller's flags, so closing slashes are skipped to find it.
    // "/a/b/" splits into "", "a", "b", "" and last becomes 2.
    qsizetype last = names.size() - 1;
    while (last > 0 && names[last].isEmpty())
        --last;
    for (qsizetype index = 0; folder && index < last; ++index) {
        if (names[index].isEmpty() || names[index] == ".")
            continue;
        FileDescriptor next(::openat(folder.get(), names[index], O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            return failAtLink(folder, names[index]);
        // The next name is looked up from this descriptor, so a folder renamed or replaced
        // meanwhile cannot redirect the part already walked.
        folder = std::move(next);
    }
    // No name is left for "/", which is opened again because the descriptor at hand has O_PATH and
    // not the caller's flags.
    if (!folder || last <= 0)
        return folder ? FileDescriptor(::open("/", flags | O_CLOEXEC, mode)) : FileDescriptor();

    const QByteArray& name = names[last];
    FileDescriptor opened(::openat(folder.get(), name, flags | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!opened)
        return failAtLink(folder, name);
    // With O_PATH, O_NOFOLLOW opens a link itself rather than refusing it.
    if (struct stat status = {}; (flags & O_PATH) && ::fstat(opened.get(), &status) == 0 && S_ISLNK(status.st_mode)) {
        errno = ELOOP;
        return FileDescriptor();
    }
    return opened;
}

/// Off where the kernel has no `openat2` (before Linux 5.6) or a filter forbids it, as some containers do.
std::atomic<bool> kernelResolves = true;

} // namespace

FileDescriptor openWithoutLinks(const QString& nativePath, int flags, mode_t mode)
{
    const QByteArray name = nativePath.toUtf8();
    if (kernelResolves.load(std::memory_order_relaxed)) {
        // With RESOLVE_NO_SYMLINKS a link anywhere in the path fails with ELOOP, whereas
        // O_NOFOLLOW covers the last name only.
        const open_how how = {.flags = quint64(flags | O_CLOEXEC), .mode = mode, .resolve = RESOLVE_NO_SYMLINKS};
        FileDescriptor opened(int(::syscall(SYS_openat2, AT_FDCWD, name.constData(), &how, sizeof how)));
        // Any other error is the answer for this path, and the walk would not improve on it.
        if (opened || (errno != ENOSYS && errno != EPERM))
            return opened;
        // EPERM may also be the file's own answer, which the second way gives again.
        if (errno == ENOSYS)
            kernelResolves.store(false, std::memory_order_relaxed);
    }
    return openEachFolder(name, flags, mode);
}

MacFolder::MacFolder(const QString& root)
    : m_root(QFileInfo(root).canonicalFilePath())
    , m_isSet(true)
{
    // With an empty root, joining gives "/a" and not "//a". The folder still counts as set, so
    // home remains "/Users/me".
    if (m_root == "/")
        m_root.clear();
}

Expected<MacFolder, QString> MacFolder::fromEnvironment()
{
    if (!qEnvironmentVariableIsSet("HALVORIN_ROOT"))
        return MacFolder();
    const QString root = qEnvironmentVariable("HALVORIN_ROOT");
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return "HALVORIN_ROOT is not a folder: " + root;
    return MacFolder(root);
}

QString MacFolder::home() const
{
    return isSet() ? "/Users/me" : QDir::homePath();
}

QString MacFolder::standardFolder(const char* onMac, const char* variable, const char* fallback) const
{
    if (isSet())
        return home() + onMac;
    // An unset, empty or relative value falls back to the folder below home.
    const QString configured = qEnvironmentVariable(variable);
    return configured.startsWith('/') ? configured : home() + fallback;
}

QString MacFolder::applicationSupportFolder() const
{
    return standardFolder("/Library/Application Support", "XDG_DATA_HOME", "/.local/share");
}

QString MacFolder::cachesFolder() const
{
    return standardFolder("/Library/Caches", "XDG_CACHE_HOME", "/.cache");
}

QString MacFolder::preferencesFolder() const
{
    return standardFolder("/Library/Preferences", "XDG_CONFIG_HOME", "/.config");
}

QString MacFolder::autostartFolder() const
{
    return standardFolder("/.config", "XDG_CONFIG_HOME", "/.config") + "/autostart";
}

Expected<QString> MacFolder::resolved(const QString& macPath, LastLink lastLink) const
{
    // A null character would end the path early in the system calls, which would then act on
    // another file than the one named.
    if (!macPath.startsWith('/') || macPath.contains(QChar::Null))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (macPath.size() >= PATH_MAX)
        return std::make_error_code(std::errc::filename_too_long);
    if (isTidy(macPath) && isFreeOfLinks(m_root + macPath))
        return macPath;

    // The names still to walk; path holds what is already resolved. If "/a/l" is a link to "../b",
    // "/a/l/c" goes on with "..", "b", "c" from "/a" and ends as "/b/c".
    QStringList pending = macPath.split('/', Qt::SkipEmptyParts);
    QString path;
    std::array<char, PATH_MAX> buffer;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        // At the root, path is empty and stays empty, so ".." cannot climb above it.
        if (name == u"..")
            path.truncate(path.lastIndexOf('/'));
        if (name == u".." || name == u".")
            continue;

        const QString next = path + '/' + name;
        const bool follows = !pending.isEmpty() || lastLink == LastLink::follow;
        // A name that is no link, does not exist or is not to be followed gives -1 and is kept as
        // written.
        const ssize_t length = follows ? ::readlink((m_root + next).toUtf8(), buffer.data(), buffer.size()) : -1;
        if (length < 0) {
            path = next;
            continue;
        }
        if (++links > mostLinksInAPath)
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);

        // An absolute target may be written as a Mac path or as this machine's path into the folder.
        const QString target = Unicode::fromLossyUtf8({buffer.data(), length});
        if (target.startsWith('/'))
            path.clear();
        // The target's names go before the rest. With the root "/r", the absolute targets "/r/b"
        // and "/b" both continue as "/b". A relative target goes on from the folder that holds the
        // link.
        pending = this->macPath(target).value_or(target).split('/', Qt::SkipEmptyParts) + pending;
    }
    return path.isEmpty() ? QString("/") : path;
}

Expected<QString> MacFolder::nativePath(const QString& macPath, LastLink lastLink) const
{
    const auto path = resolved(macPath, lastLink);
    return path ? Expected<QString>(m_root + *path) : path;
}

Expected<QString> MacFolder::ownNativePath(const QString& macPath) const
{
    const QString home = this->home();
    // The slash keeps "/Users/meg" from passing as a path below "/Users/me".
    if (!isTidy(macPath) || !(macPath == home || macPath.startsWith(home + '/')))
        return nativePath(macPath, LastLink::keep);
    // Only the home folder is resolved. If "/home/u" leads to "/data/u", then "/home/u/x" becomes
    // "/data/u/x", even where x is a link.
    const auto nativeHome = nativePath(home);
    return nativeHome ? Expected<QString>(*nativeHome + macPath.mid(home.size())) : nativeHome;
}

std::optional<QString> MacFolder::macPath(const QString& nativePath) const
{
    if (nativePath == m_root)
        return "/";
    // The slash matters here too: with the root "/r", "/r/x" gives "/x" and "/rx" gives nothing.
    if (nativePath.startsWith(m_root + '/'))
        return nativePath.mid(m_root.size());
    return std::nullopt;
}

} // namespace halvorin
