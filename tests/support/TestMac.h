#pragma once

#include "platform/host/HostFiles.h"
#include "platform/host/HostUserDefaults.h"
#include "support/DrivenTime.h"
#include "support/RecordingLog.h"

#include <QTemporaryDir>

#include <functional>

namespace halvorin::testing {

/// An empty Mac folder of a test's own, with the real host services on it and time under the test's control.
class TestMac {
    QTemporaryDir m_root;

public:
    TestMac();

    /// Writes a file at a Mac path, with the folders on the way.
    void write(const QString& path, const QByteArray& bytes, int mode = 0644);
    /// The bytes of a file; empty when it cannot be read.
    QByteArray bytes(const QString& path) const;
    void link(const QString& path, const QString& target);
    void makePipe(const QString& path);
    int mode(const QString& path) const;

    /// Serves Qt's events and the main queue until `condition` holds; false when it still does not after 20 seconds.
    /// For what real processes, sockets and file watches deliver. Driven time stands still meanwhile.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& condition);

    MacFolder folder;
    DrivenTime time;
    RecordingLog log;
    HostFiles files;
    HostUserDefaults defaults;

private:
    QString preparePlace(const QString& path);
};

} // namespace halvorin::testing
