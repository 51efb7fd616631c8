/*
 * Keeps the notification status and the permissions reading current and opens System Settings
 * where the user has to act. Answers come through callbacks that use the model, so each is wrapped
 * by m_lifetime.guard(). Once new values are stored, refresh() runs before the caller's
 * completion.
 */
#include "app/AppModel.h"
#include "engine/Engine.h"
#include "engine/Notifier.h"

namespace halvorin {

namespace {
const QString systemSettings = QStringLiteral("x-apple.systempreferences:");
}

// Asks two questions, one inside the answer to the other. The status is marked as known only when
// both answers are stored, so nobody who waits for that sees half of it.
void AppModel::updateNotificationStatus(Completion done)
{
    // The completion is still passed on without a notifier, so a caller that waits for it is not
    // left hanging.
    if (!m_notifier)
        return m_platform.scheduler.post(m_lifetime.guard(std::move(done)));
    m_notifier->isAuthorized(m_lifetime.guard([this, done](bool authorized) {
        m_notificationsAllowed.set(authorized);
        m_notifier->isUndecided(m_lifetime.guard([this, done](bool undecided) {
            m_notificationsUndecided.set(undecided);
            m_notificationsKnown.set(true);
            refresh();
            done();
        }));
    }));
}

void AppModel::requestNotifications()
{
    if (!m_notifier)
        return;
    m_notifier->isUndecided(m_lifetime.guard([this](bool undecided) {
        // macOS shows its prompt only while the user has not decided. After that, the choice can
        // be changed only in System Settings.
        if (undecided) {
            m_platform.notifications.requestAuthorization(
                m_lifetime.guard([this](NotificationCenter::Authorization) { updateNotificationStatus(); }));
        } else {
            openSystemSettings(systemSettings + "com.apple.Notifications-Settings.extension");
            updateNotificationStatus();
        }
    }));
}

void AppModel::recheckPermissions(Completion done)
{
    // The background part captures just the files and not the model. Recording and refresh() wait
    // for the continuation, because refresh() must run on the main thread.
    m_platform.scheduler.inBackground([&files = m_platform.files] { return TCCReader::readAll(files); },
        m_lifetime.guard([this, done = std::move(done)](const TCCReading& reading) {
            if (m_engine)
                m_engine->recordPermissions(reading, now());
            refresh();
            done();
        }));
}

void AppModel::openFullDiskAccessSettings()
{
    openSystemSettings(settingsURL(TCCService::allFiles));
}

void AppModel::openSystemSettings(const QString& link)
{
    // A link with any other prefix is dropped without a word, so this cannot be used to open web
    // pages or files.
    if (const QUrl url(link); link.startsWith(systemSettings) && url.isValid())
        m_desktop.opener.open(url);
}

} // namespace halvorin
