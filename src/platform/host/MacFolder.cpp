#include "platform/host/MacFolder.h"

#include "base/FileDescriptor.h"
#include "base/Unicode.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

namespace halvorin {

namespace {

constexpr int mostLinksInAPath = 40;

/// Without ".", ".." and spare slashes.
bool isTidy(const QString& path)
{
    const QString closed = path + '/';
    return !closed.contains(u"//") && !closed.contains(u"/./") && !closed.contains(u"/../");
}

/// One question to the kernel in place of one for each component. False also when it cannot tell.
bool isFreeOfLinks(const QString& nativePath)
{
    return openWithoutLinks(nativePath, O_PATH) || errno == ENOENT;
}

} // namespace

FileDescriptor openWithoutLinks(const QString& nativePath, int flags, mode_t mode)
{
    const open_how how = {.flags = quint64(flags | O_CLOEXEC), .mode = mode, .resolve = RESOLVE_NO_SYMLINKS};
    const QByteArray name = nativePath.toUtf8();
    return FileDescriptor(int(::syscall(SYS_openat2, AT_FDCWD, name.constData(), &how, sizeof how)));
}

MacFolder::MacFolder(const QString& root)
    : m_root(QFileInfo(root).canonicalFilePath())
    , m_isSet(true)
{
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
    if (!macPath.startsWith('/') || macPath.contains(QChar::Null))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (macPath.size() >= PATH_MAX)
        return std::make_error_code(std::errc::filename_too_long);
    if (isTidy(macPath) && isFreeOfLinks(m_root + macPath))
        return macPath;

    QStringList pending = macPath.split('/', Qt::SkipEmptyParts);
    QString path;
    std::array<char, PATH_MAX> buffer;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        if (name == u"..")
            path.truncate(path.lastIndexOf('/'));
        if (name == u".." || name == u".")
            continue;

        const QString next = path + '/' + name;
        const bool follows = !pending.isEmpty() || lastLink == LastLink::follow;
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
    if (!isTidy(macPath) || !(macPath == home || macPath.startsWith(home + '/')))
        return nativePath(macPath, LastLink::keep);
    const auto nativeHome = nativePath(home);
    return nativeHome ? Expected<QString>(*nativeHome + macPath.mid(home.size())) : nativeHome;
}

std::optional<QString> MacFolder::macPath(const QString& nativePath) const
{
    if (nativePath == m_root)
        return "/";
    if (nativePath.startsWith(m_root + '/'))
        return nativePath.mid(m_root.size());
    return std::nullopt;
}

} // namespace halvorin
