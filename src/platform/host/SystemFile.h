#pragma once

#include "base/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/host/MacFolder.h"
#include "platform/host/SystemState.h"

#include <memory>
#include <mutex>

class QObject;

namespace halvorin {

/// The Mac folder's system.json, watched, and parsed once per change. A malformed file leaves the last good state;
/// without the file, or without a Mac folder, nothing is known.
class SystemFile {
public:
    static constexpr auto path = "/system.json";

    SystemFile(const MacFolder& folder, const Files& files);
    ~SystemFile();

    /// May be called on any thread. A state never changes once it is handed out.
    std::shared_ptr<const SystemState> state() const;

    /// Takes up a change now rather than when the watch reports it.
    void reload();

    /// With the states before and after, on the main thread.
    Signal<SystemState, SystemState> changed;

private:
    void watch(const QString& nativeFolder);

    const Files& m_files;
    QByteArray m_bytes;
    mutable std::mutex m_stateMutex;
    std::shared_ptr<const SystemState> m_state = std::make_shared<SystemState>();
    FileDescriptor m_events;
    std::unique_ptr<QObject> m_watcher;
};

} // namespace halvorin
