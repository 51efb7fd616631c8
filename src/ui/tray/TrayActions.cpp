/*
 * Fills the tray's table of actions with functions that call the model, so the tray's views need
 * not know it. Nothing runs until an action is called, and each one refers to the model, which
 * must therefore outlive the table.
 */
#include "ui/tray/TrayActions.h"

#include "app/AppModel.h"

namespace halvorin {

TrayActions TrayActions::on(AppModel& model)
{
    using Window = WindowManager::Kind;
    using Target = AppModel::ReportTarget::Kind;
    // The window is captured by value, because the parameter is gone by the time the returned
    // function runs.
    const auto opening = [&model](Window window) { return [&model, window] { model.windows().open(window); }; };
    const auto reportAt = [&model](Target target) { return [&model, target] { model.openReport(target); }; };
    const auto openApp = [&model](const MacText& bundleID) {
        // An app without a bundle ID has no page to open, so the press does nothing.
        if (!bundleID.isEmpty())
            model.openReport(Target::app, bundleID);
    };
    // bind_front fixes only the model; what the caller passes goes on to the method.
    return {
        .openSettingsFor = std::bind_front(&AppModel::openSettings, &model),
        .markFine = std::bind_front(&AppModel::markFine, &model),
        .undoFine = std::bind_front(&AppModel::reopenAlert, &model),
        .openAIApps = opening(Window::aiApps),
        .openReport = reportAt(Target::overview),
        .openSettings = opening(Window::settings),
        .openSetup = opening(Window::onboarding),
        .turnOnNotifications = std::bind_front(&AppModel::requestNotifications, &model),
        .restartToUpdate = [&model] { model.updater().installNow(); },
        .openAlerts = reportAt(Target::alerts),
        .openApps = reportAt(Target::apps),
        .openPermissions = reportAt(Target::permissions),
        .openApp = openApp,
        .openActivity = reportAt(Target::activity),
        .dismissNotice = std::bind_front(&AppModel::dismissNotice, &model),
    };
}

} // namespace halvorin
