#pragma once

#include "base/Observed.h"
#include "platform/MainBundle.h"
#include "platform/UpdateFramework.h"

#include <optional>

namespace halvorin {

/// Starts the update framework when the bundle is set up for it, and tells of an update that waits. Main thread only.
class Updater {
public:
    /// A test run never starts the framework.
    Updater(const MainBundle& bundle, UpdateFramework& framework, bool isTestRun);

    /// Whether the bundle names an https feed and a public key.
    static bool configurationIsValid(const MainBundle& bundle);

    bool isConfigured() const { return m_isConfigured; }
    /// The display version of the update that installs when the application quits. Observed.
    const std::optional<QString>& readyVersion() const { return *m_readyVersion; }

    /// Installs the waiting update and relaunches. Does nothing while none waits.
    void installNow() const;
    /// Checks at once, and the framework tells the user the outcome. Does nothing when updating is off.
    void checkNow();

    /// Called after each announcement of an update.
    std::function<void()> onReady = [] {};

private:
    void updateReady(const QString& version, std::function<void()> install);

    bool m_isConfigured;
    Observed<std::optional<QString>> m_readyVersion;
    std::function<void()> m_installNow;
    std::unique_ptr<UpdateController> m_controller;
};

} // namespace halvorin
