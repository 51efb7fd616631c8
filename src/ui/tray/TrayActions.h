#pragma once

#include "store/Records.h"

#include <functional>

namespace halvorin {

class AppModel;

/// All that the tray's controls can do outside the tray. Its views call these, and never touch the model.
struct TrayActions {
    std::function<void(const AlertRecord&)> openSettingsFor;
    std::function<void(const AlertRecord&)> markFine;
    std::function<void(const AlertRecord&)> undoFine;
    std::function<void()> openAIApps;
    std::function<void()> openReport;
    std::function<void()> openSettings;
    std::function<void()> openSetup;
    std::function<void()> turnOnNotifications;
    std::function<void()> restartToUpdate;
    std::function<void()> openAlerts;
    std::function<void()> openApps;
    std::function<void()> openPermissions;
    /// An empty key leads nowhere.
    std::function<void(const MacText& bundleID)> openApp;
    std::function<void()> openActivity;
    std::function<void(const QString& key)> dismissNotice;

    /// `model` must outlive them.
    static TrayActions on(AppModel& model);
};

} // namespace halvorin
