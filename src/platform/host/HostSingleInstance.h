#pragma once

#include "base/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/SingleInstance.h"

#include <QSocketNotifier>

namespace halvorin {

/// An `flock` on the file, and beside it a datagram socket that only this user can write to.
class HostSingleInstance final : public SingleInstance {
public:
    explicit HostSingleInstance(Files& files);
    ~HostSingleInstance() override;

    Lock acquire(const QString& lockFile) override;
    void requestReopen(const QString& lockFile) override;

private:
    FileDescriptor openFolderOf(const QString& lockFile) const;
    void listen(FileDescriptor folder);
    void receive();

    Files& m_files;
    FileDescriptor m_lock;
    FileDescriptor m_folder;
    FileDescriptor m_socket;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
};

} // namespace halvorin
