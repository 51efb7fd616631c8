/*
 * Keeps the parsed content of one file as an immutable snapshot and swaps in a new one when the
 * file changes. A watch on its folder, or a timer where that fails, calls reload, which compares,
 * parses, swaps and then notifies.
 */
#include "platform/host/SystemFile.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/inotify.h>

#include <array>

namespace halvorin {

namespace {
constexpr qint64 sizeLimit = 64 << 20;
}

SystemFile::SystemFile(const MacFolder& folder, const Files& files)
    : m_files(files)
{
    if (!folder.isSet())
        return;
    // Watching starts before the first read, so that a change between the two is still reported.
    watch(files.nativePath("/"));
    reload();
}

SystemFile::~SystemFile() = default;

std::shared_ptr<const SystemState> SystemFile::state() const
{
    const std::scoped_lock lock(m_stateMutex);
    return m_state;
}

void SystemFile::watch(const QString& nativeFolder)
{
    // The folder is watched, since a watch on the file would end with the first rename over it.
    m_events = FileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (::inotify_add_watch(m_events.get(), nativeFolder.toUtf8(), IN_MOVE | IN_CLOSE_WRITE | IN_DELETE) < 0) {
        // The user's watches are used up. Seeing a change late is better than never.
        auto timer = std::make_unique<QTimer>();
        timer->callOnTimeout([this] { reload(); });
        timer->start(500ms);
        m_watcher = std::move(timer);
        return;
    }
    auto notifier = std::make_unique<QSocketNotifier>(m_events.get(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] {
        std::array<char, 4096> events;
        // The events are emptied out unread, for the notifier would keep firing otherwise. What
        // happened does not matter, as reload compares the content.
        while (::read(m_events.get(), events.data(), events.size()) > 0) {
        }
        reload();
    });
    m_watcher = std::move(notifier);
}

void SystemFile::reload()
{
    auto bytes = m_files.read(path, sizeLimit);
    // A missing file resets the state to the default, while any other read error keeps the last
    // one.
    if (!bytes && bytes.error() == std::errc::no_such_file_or_directory)
        bytes = QByteArray("{}");
    if (!bytes || *bytes == m_bytes)
        return;
    // Stored before parsing, so that a malformed file is parsed once and not at each event.
    m_bytes = *bytes;
    auto parsed = SystemState::parse(m_bytes);
    if (!parsed)
        return;

    const auto after = std::make_shared<const SystemState>(std::move(*parsed));
    std::unique_lock lock(m_stateMutex);
    const auto before = std::exchange(m_state, after);
    // Unlocked before notifying: a listener that calls state() would otherwise wait for a mutex
    // its own thread holds.
    lock.unlock();
    changed.notify(*before, *after);
}

} // namespace halvorin
