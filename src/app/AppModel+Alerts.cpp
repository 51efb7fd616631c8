/*
 * Carries out what the user does with alerts, from a notification, the report or the settings.
 * Changes to alerts and quiet apps are written to the history and followed by historyEdited(),
 * while switching an alert type changes the preferences and calls refresh(). Opening the report
 * sets its target and focus first and the window after that, so the window finds them in place.
 */
#include "app/AppModel.h"
#include "app/History.h"
#include "engine/Notifier.h"

namespace halvorin {

namespace {

/// The user can switch its cause off in System Settings, and the engine will see that.
bool endsWithItsCause(const AlertRecord& alert)
{
    return alert.settingsURL && (isAboutGrant(alert.alertType()) || alert.alertType() == AlertType::startup);
}

} // namespace

void AppModel::connectNotificationActions()
{
    m_notifier->onAction = [this](Notifier::Action action) {
        using enum Notifier::Action::Kind;
        if (action.kind == openReport)
            return this->openReport();
        if (action.kind == open)
            return openAlertInReport(action.alertID);

        // A notification carries just the alert's ID, and the alert may be gone from the history
        // by the time it is clicked. The action then does nothing.
        const auto alert = m_history->read(AppDatabase::alert, action.alertID);
        if (!alert)
            return;
        // A kind other than the three named here leads to System Settings for an alert about a
        // grant, and to the report for the rest.
        if (action.kind == fine)
            markFine(*alert);
        else if (isAboutGrant(alert->alertType()))
            openSettings(*alert);
        else
            openAlertInReport(action.alertID);
    };
}

void AppModel::openReport(ReportTarget::Kind kind, const MacText& bundleID)
{
    // Without this, the report would keep its focus on the alert that was opened last.
    m_focusedAlertID.set(std::nullopt);
    m_reportTarget.set({kind, bundleID});
    m_windows.open(WindowManager::Kind::report);
}

void AppModel::openAlertInReport(AlertID id)
{
    m_focusedAlertID.set(id);
    m_reportTarget.set({ReportTarget::Kind::alerts});
    m_windows.open(WindowManager::Kind::report);
}

void AppModel::reportWindowWillOpen()
{
    m_reportOpenCount.set(reportOpenCount() + 1);
    if (m_notifier)
        m_notifier->removeWeeklyReport();
}

void AppModel::setAlertState(AlertState state, const AlertRecord& alert)
{
    // An alert without an ID has no row whose state could be changed.
    if (!alert.id)
        return;
    m_history->write(AppDatabase::setAlertState, state, *alert.id);
    // Once the alert has been dealt with, its notification goes too. Setting it back to new leaves
    // notifications as they are.
    if (state != AlertState::new_ && m_notifier)
        m_notifier->removeDelivered(*alert.id);
    historyEdited();
}

void AppModel::openSettings(const AlertRecord& alert)
{
    if (alert.settingsURL)
        openSystemSettings(*alert.settingsURL);
    // Opening the settings counts as reviewing, except where the alert ends with its cause: there
    // the state waits for the engine to see the change. An alert without a settings address is
    // marked as reviewed although nothing opens.
    if (!endsWithItsCause(alert))
        setAlertState(AlertState::reviewed, alert);
}

std::vector<AlertRecord> AppModel::fineAlerts() const
{
    return observedHistory().read(AppDatabase::alerts, AppDatabase::AlertFilter{AlertState::fine});
}

void AppModel::setRemoteQuiet(bool quiet, const MacText& bundleID, const MacText& name)
{
    m_history->write(AppDatabase::setRemoteQuiet, quiet, bundleID, name);
    historyEdited();
}

std::vector<QuietRemote> AppModel::quietRemoteEntries() const
{
    return observedHistory().read(AppDatabase::quietRemoteEntries);
}

void AppModel::setAlertEnabled(bool enabled, AlertType type)
{
    m_preferences.setAlertEnabled(enabled, type);
    refresh();
}

} // namespace halvorin
