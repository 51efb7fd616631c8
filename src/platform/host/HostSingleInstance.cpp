#include "platform/host/HostSingleInstance.h"

#include "platform/host/MacFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstdio>

namespace halvorin {

namespace {

constexpr auto socketName = "halvorin.socket";

/// An address holds only 107 bytes, so it goes through the open folder, however deep that lies.
sockaddr_un addressIn(const FileDescriptor& folder)
{
    sockaddr_un address = {.sun_family = AF_UNIX};
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s", folder.get(), socketName);
    return address;
}

FileDescriptor makeSocket()
{
    return FileDescriptor(::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

} // namespace

HostSingleInstance::HostSingleInstance(Files& files)
    : m_files(files)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { receive(); });
}

HostSingleInstance::~HostSingleInstance()
{
    if (m_folder)
        ::unlinkat(m_folder.get(), socketName, 0);
}

FileDescriptor HostSingleInstance::openFolderOf(const QString& lockFile) const
{
    return openWithoutLinks(m_files.ownNativePath(lockFile.section('/', 0, -2)), O_PATH | O_DIRECTORY);
}

SingleInstance::Lock HostSingleInstance::acquire(const QString& lockFile)
{
    if (const auto found = m_files.claim(lockFile, FileInfo::Kind::regular); found && found->failure)
        return Lock::unavailable;
    FileDescriptor file = openWithoutLinks(m_files.ownNativePath(lockFile), O_RDWR | O_CREAT | O_NONBLOCK, 0600);
    if (!file)
        return Lock::unavailable;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Lock::heldByAnotherCopy : Lock::unavailable;
    m_lock = std::move(file);
    listen(openFolderOf(lockFile));
    return Lock::acquired;
}

void HostSingleInstance::listen(FileDescriptor folder)
{
    // We hold the lock, so a socket that is there was left by a copy that died.
    ::unlinkat(folder.get(), socketName, 0);

    FileDescriptor socket = makeSocket();
    const sockaddr_un address = addressIn(folder);
    // The file takes its mode from the socket, so it is never open to others, not even for a moment.
    if (::fchmod(socket.get(), 0600) != 0
        || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return;
    m_notifier.setSocket(socket.get());
    m_notifier.setEnabled(true);
    m_socket = std::move(socket);
    m_folder = std::move(folder);
}

void HostSingleInstance::receive()
{
    if (::recv(m_socket.get(), nullptr, 0, 0) >= 0)
        reopenRequested.notify();
}

void HostSingleInstance::requestReopen(const QString& lockFile)
{
    const FileDescriptor folder = openFolderOf(lockFile);
    const sockaddr_un address = addressIn(folder);
    ::sendto(makeSocket().get(), "!", 1, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

} // namespace halvorin
