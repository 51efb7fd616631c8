/*
 * Prepares the root folder of a pretend Mac and builds files, links and pipes in it from Mac
 * paths. The builders first create the parent folders through `preparePlace`, whose native path
 * serves the calls that go straight to the operating system. `waitUntil` runs the event loop by
 * hand for work that finishes on its own time.
 */
#include "support/TestMac.h"

#include "support/Require.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <sys/stat.h>

#include <filesystem>

namespace halvorin::testing {

TestMac::TestMac(const QString& root)
    : folder(prepareRoot(root))
    , services(folder, log, {})
{
    require(files.createFolder(files.home(), 0755), files.home());
}

QString TestMac::prepareRoot(const QString& root)
{
    // Runs while `folder` is being initialized, so `m_temporaryRoot` must stay declared before it.
    if (root.isEmpty())
        return m_temporaryRoot.emplace().path();
    std::filesystem::create_directories(root.toStdString());
    return root;
}

QString TestMac::preparePlace(const QString& path)
{
    // Keeps at least the leading slash: "/a/b" gives "/a", and "/b" gives "/" instead of an empty
    // path.
    require(files.createFolder(path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1)), 0755), path);
    return *folder.nativePath(path, MacFolder::LastLink::keep);
}

void TestMac::write(const QString& path, const QByteArray& bytes, int mode)
{
    preparePlace(path);
    require(files.writeAtomically(path, bytes, mode), path);
}

QByteArray TestMac::bytes(const QString& path) const
{
    return files.read(path, std::numeric_limits<int>::max()).valueOr({});
}

void TestMac::link(const QString& path, const QString& target)
{
    std::filesystem::create_symlink(target.toStdString(), preparePlace(path).toStdString());
}

void TestMac::makePipe(const QString& path)
{
    if (::mkfifo(preparePlace(path).toUtf8(), 0644) != 0)
        require(lastSystemError(), path);
}

int TestMac::mode(const QString& path) const
{
    return int(std::filesystem::status(files.nativePath(path).toStdString()).permissions());
}

bool TestMac::waitUntil(const std::function<bool()>& condition)
{
    for (const QDeadlineTimer deadline(20s); !deadline.hasExpired(); QThread::msleep(1)) {
        QCoreApplication::processEvents();
        // Outside a running event loop, processEvents() leaves objects given to deleteLater()
        // alone, so their deletion is delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        time.drain();
        // Checked after events and queue are served, so the condition sees their effects.
        if (condition())
            return true;
    }
    return false;
}

} // namespace halvorin::testing
