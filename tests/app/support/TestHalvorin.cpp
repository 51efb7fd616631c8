/*
 * Sets up a Mac where all is well, runs the model on it and lets tests change history and sensors
 * from outside. The model, the fixture's database connection and the simulated services share the
 * files and clock of `mac`, so time moves for all of them together. A run is replaced by `start`,
 * while files, defaults and the fixture's connection stay, which is what makes restarts testable.
 * Helpers throw when something awaited does not come, so a test stops at the cause.
 */
#include "app/support/TestHalvorin.h"

#include "engine/AlertDrafts.h"
#include "engine/DedupeKey.h"
#include "engine/Engine.h"

#include <QFile>
#include <QIcon>
#include <QWidget>

namespace halvorin::testing {

namespace {

// Throws instead of giving empty bytes, so that a catalogue that was not built is named here and
// does not surface later as an odd test failure.
QByteArray builtCatalogFile(const QString& name)
{
    QFile file(HALVORIN_CATALOG_DIR "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The build has not made " + name.toStdString());
    return file.readAll();
}

QIcon blankImage(bool, bool, bool)
{
    QPixmap image(18, 18);
    image.fill(Qt::gray);
    return image;
}

// The key depends on type and bundle ID alone, so two drafts of one type about one app have equal
// keys. A grant is keyed by Accessibility, the same service whose settings `draft` links to.
MacText keyFor(AlertType type, const MacText& bundleID)
{
    switch (type) {
    case AlertType::permission:
    case AlertType::agent: return DedupeKey::grant(type, bundleID, rawValue(TCCService::accessibility), "");
    case AlertType::startup:
        return DedupeKey::launchItem("/Users/me/Library/LaunchAgents/" + bundleID + ".plist", "/bin/helper");
    default: return MacText(rawValue(type) + '|') + bundleID;
    }
}

} // namespace

std::error_code RefusingFiles::checkReadable(const QString& path) const
{
    // Paths are compared as whole strings: refusing a folder does not refuse what lies in it.
    return refused.contains(path) ? make_error_code(std::errc::permission_denied) : HostFiles::checkReadable(path);
}

std::error_code RefusingFiles::remove(const QString& path)
{
    return refused.contains(path) ? make_error_code(std::errc::permission_denied) : HostFiles::remove(path);
}

TestHalvorin::TestHalvorin(const QString& root)
    : mac(root)
    , views{blankView, blankView, blankView, blankView, blankView, blankImage}
{
    mac.installMainBundle({{"HalvorinFeedbackAddress", "feedback@halvorin.example"}});
    for (const char* name : {"ai-catalog.json", "ai-catalog.sig"})
        mac.setResource(name, builtCatalogFile(name));
    mac.setEventTaps({});
    // Gives the log a past in which no sensor is in use. `start` waits for this first state.
    logTool.setPast(LogTool::line({}));
    // Stored in the defaults, so a test that wants the setup empties them before it starts the
    // model.
    Preferences(mac.defaults).setOnboardingDone();
}

Platform TestHalvorin::platform()
{
    const Platform all = mac.platform();
    // The values go by position, so their order must be that of the members of `Platform`. Only
    // the fourth is replaced.
    return {all.clock, all.scheduler, all.log, files, all.defaults, all.mainBundle, all.processTable, all.eventTaps,
        all.codeSignatures, all.usageDates, all.workspace, all.appearance, all.childProcesses, all.https, all.ed25519,
        all.notifications};
}

AppModel& TestHalvorin::start()
{
    // The old model must be gone before the new one is made, or two would work on one history and
    // one lock.
    stop();
    m_model = std::make_unique<AppModel>(platform(), desktop.desktop(), views);
    const auto hasReadSensors = [&] {
        // No state is to be expected without an engine, as in a test run or with a locked history,
        // nor on a Mac without the log tool. Waiting for one would then end in the error below.
        return !m_model->engine() || m_model->engine()->sensorsWorking() || !mac.files.exists("/usr/bin/log");
    };
    if (!mac.waitUntil(hasReadSensors))
        throw std::runtime_error("The log tool did not tell the sensors' last state");
    return *m_model;
}

void TestHalvorin::stop()
{
    // The model goes first, as it was given the desktop whose member is destroyed next.
    m_model.reset();
    // The lock is held until the process ends, which this stands for.
    std::destroy_at(&desktop.singleInstance);
    // Built again in the same place, so that `desktop` is whole for the next model. What was
    // subscribed to the old one is gone.
    std::construct_at(&desktop.singleInstance, mac.files);
}

void TestHalvorin::useSensors(const std::vector<Attribution>& active)
{
    // Needs an engine, so it cannot be used in a test run or while the history is locked.
    const Engine& engine = *model().engine();
    logTool.feed(active);
    // The order does not matter, but nothing more may be open: an empty list waits until every use
    // has ended.
    const auto arrived = [&] { return std::ranges::is_permutation(engine.tracker().open.keys(), active); };
    if (!mac.waitUntil(arrived))
        throw std::runtime_error("The sensor state did not arrive");
}

// Opened at the first use and kept over `stop`, so a test can prepare the history before any model
// runs.
const AppDatabase& TestHalvorin::history()
{
    if (!m_history)
        m_history.emplace(AppDatabase::openWriter(mac.files));
    return *m_history;
}

void TestHalvorin::setFirstRun(Date date)
{
    history().write(AppDatabase::setMetaValue, "first_run_at", date.isoText());
}

AlertRecord TestHalvorin::addAlert(const AlertDraft& draft, Date created, AlertState state)
{
    // Throws if no record comes back, so a test cannot go on with an alert that was not stored.
    return history().write(AppDatabase::insertAlert, draft, created, state).value();
}

void TestHalvorin::addSession(const Attribution& use, Date started, Seconds length, bool locked)
{
    history().write([&](Connection& db) {
        AppDatabase::startSession(db, use, started, locked);
        AppDatabase::endSession(db, use, started + length);
    });
}

void TestHalvorin::addCoverage(Date from, Date to)
{
    const Calendar calendar = mac.time.calendar();
    history().write([&](Connection& db) {
        // Steps by calendar days, not by 24 hours, so a day on which the clocks change is neither
        // skipped nor marked twice. `to` is included: from one Monday to the next marks eight
        // days.
        for (Date day = calendar.startOfDay(from); day <= to; day = calendar.startOfDay(day, 1)) {
            for (const Source source : allCases<Source>)
                AppDatabase::markCoverage(db, AppDatabase::dayKey(day, calendar), rawValue(source));
        }
    });
}

AlertDraft TestHalvorin::draft(AlertType type, const MacText& bundleID, const MacText& appName)
{
    const MacText detail = "did something worth a look.";
    // Only these types get a link to the settings; the others have none.
    const bool hasPane = isAboutGrant(type) || type == AlertType::startup || type == AlertType::keyboard;
    return {type, keyFor(type, bundleID), bundleID, appName, "An alert about " + appName, appName + " " + detail,
        detail, hasPane ? std::optional(settingsURL(TCCService::accessibility)) : std::nullopt};
}

AlertDraft TestHalvorin::screenRecordingDraft(const MacText& bundleID, const MacText& appName)
{
    const TCCGrant grant{.client = bundleID, .service = TCCService::screenCapture, .granted = true};
    // Goes through the app's own wording and throws if that yields no alert.
    return AlertDrafts::permissionGranted(grant, appName, {}, false, {}).value();
}

std::unique_ptr<QWidget> TestHalvorin::blankView(AppModel&)
{
    auto widget = std::make_unique<QWidget>();
    // Gives the otherwise empty widget a size for windows to follow; the tray's tests count on the
    // width of 360.
    widget->setMinimumSize(360, 240);
    return widget;
}

} // namespace halvorin::testing
