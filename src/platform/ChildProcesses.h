#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace halvorin {

/// A running child. Destroying it ends the child and waits for a handler that is running, so no handler may do that;
/// none starts afterwards.
class ChildProcess {
public:
    virtual ~ChildProcess() = default;

    /// Asks the child to end, and makes it end soon if it does not. `onExit` follows.
    virtual void terminate() = 0;
};

/// Runs programs, without a shell. A child inherits none of our descriptors and does not outlive the application.
class ChildProcesses {
public:
    /// Both are called off the main thread, one call at a time.
    struct Handlers {
        /// The next bytes of standard output. Standard error is discarded.
        std::function<void(QByteArrayView)> onOutput;
        /// The last call, after all output.
        std::function<void()> onExit;
    };

    virtual ~ChildProcesses() = default;

    /// Null when the program could not be started. Main thread only.
    virtual std::unique_ptr<ChildProcess> launch(
        const QString& path, const QStringList& arguments, Handlers handlers) = 0;
};

} // namespace halvorin
