/*
 * Shows one week of the report and wires its buttons to the model. An opening request sets the
 * week and the place; body() then gathers that week and passes the report, its actions and m_state
 * to the content. Stepping to another week only sets m_midweek, which body() reads to choose what
 * to gather. Outcomes of copying and saving go into m_state.
 */
#include "ui/report/ReportWindow.h"

#include "app/AppModel.h"
#include "ui/kit/Kit.h"
#include "ui/report/ReportPDF.h"

namespace halvorin {

namespace {

ReportContent::Place placeOf(const AppModel::ReportTarget& target)
{
    using Kind = AppModel::ReportTarget::Kind;
    using Section = ReportContent::Section;
    switch (target.kind) {
    case Kind::app: return {Section::apps, target.bundleID};
    case Kind::overview: return {Section::overview};
    case Kind::alerts: return {Section::alerts};
    case Kind::activity: return {Section::activity};
    case Kind::apps: return {Section::apps};
    case Kind::permissions: return {Section::permissions};
    }
    Q_UNREACHABLE();
}

View noHistoryNote(const QString& reason)
{
    return Text("Halvorin could not open or replace its history file, so there is no report.\n" + reason)
        .color(Brand::textSecondary)
        .textAlignment(TextAlignment::center)
        .fill()
        .background(Brand::windowBackground);
}

} // namespace

ReportWindow::ReportWindow(AppModel& model)
    : RootView({&model.platform().appearance, &model.platform().files}, [this] { return body(); })
    , m_model(model)
{
    // Reading the count is what makes m_opening run followOpening() at later requests; the direct
    // call below takes care of the first.
    m_opening.track([this] { m_model.reportOpenCount(); });
    followOpening();
}

void ReportWindow::followOpening()
{
    // The week moves to the model's proposal even when follow() leaves the user's place as it is.
    showWeek(m_model.reportWeekStart(m_model.now()));
    m_state.navigation.follow(placeOf(m_model.reportTarget()), m_model.focusedAlertID());
}

void ReportWindow::showWeek(Date monday)
{
    m_midweek.set(m_model.fmt().calendar.startOfDay(monday, 3));
}

View ReportWindow::body()
{
    const Date now = m_model.now();
    // Thursday is taken back to its Monday in the calendar of this moment. If the time zone has
    // moved nine hours west, Thursday 00:00 reads as Wednesday 15:00, which is still in the same
    // week.
    auto gathered = m_model.buildWeeklyReport(m_model.fmt().weekStart(*m_midweek), now);
    if (!gathered)
        return noHistoryNote(m_model.historyOpenFailureText());
    const auto report = std::make_shared<const WeeklyReport>(std::move(*gathered));
    return ReportContent(
        {report, actionsFor(report, now), m_model.fmt(), m_model.feedbackAddress(), m_model.desktop().keyNames},
        m_state);
}

ReportActions ReportWindow::actionsFor(const std::shared_ptr<const WeeklyReport>& report, Date now)
{
    const Fmt fmt = m_model.fmt();
    const Date shown = report->weekStart;
    // A step that is not possible gets an empty Action. From Monday the 8th, -7 gives the 1st; the
    // current week has no next one, and the earliest has no previous one.
    const auto step = [&](bool possible, int days) {
        return possible ? Action([this, week = fmt.calendar.startOfDay(shown, days)] { showWeek(week); }) : Action();
    };
    const auto copyText = [this](const QString& text) {
        m_model.desktop().pasteboard.setText(text);
        m_state.confirm("Copied");
    };
    // The summary and the PDF share ownership of the report, so they come from the very week these
    // actions were made for, even if another is gathered meanwhile.
    return {
        .openSettingsFor = [this](const AlertRecord& alert) { m_model.openSettings(alert); },
        .markFine = [this](const AlertRecord& alert) { m_model.markFine(alert); },
        .reopen = [this](const AlertRecord& alert) { m_model.reopenAlert(alert); },
        .reveal = [this](const MacText& path) { m_model.desktop().opener.reveal(path); },
        .openSystemSettings = [this](const QString& link) { m_model.openSystemSettings(link); },
        .setRemoteQuiet = [this](const AlertRecord& alert,
                              bool quiet) { m_model.setRemoteQuiet(quiet, alert.bundleID, alert.appName); },
        .sendFeedback = [this] { m_model.sendFeedback(); },
        .openSetup = [this] { m_model.windows().open(WindowManager::Kind::onboarding); },
        .copySummary = [copyText, report] { copyText(AppModel::reportPlainText(*report)); },
        .savePDF = [this, report] { savePDF(*report); },
        .previousWeek = step(shown > m_model.earliestReportWeek(now), -7),
        .nextWeek = step(shown < fmt.weekStart(now), 7),
        .appPage = [this](const MacText& bundleID) { return m_model.appReport(bundleID, m_model.now()); },
        .copyText = copyText,
    };
}

void ReportWindow::savePDF(const WeeklyReport& report)
{
    const auto failed = [this](const QString& reason) {
        const QString failure = "The PDF could not be saved: " + reason;
        m_state.exportFailure.set(failure);
    };
    const auto saved = [this](const MacText& path, bool searchable) {
        // Whoever made the file or the folder named it, so each name is shown as an app's is.
        const QList<MacText> parts = path.split('/');
        // For /Users/Shared/Week.pdf the folder is Shared. For /Week.pdf the part before the name
        // is empty, and "/" is shown instead.
        const MacText folder = parts.size() > 1 ? parts[parts.size() - 2] : MacText();
        m_state.confirm("Saved to " + ShownName::isolated(parts.last()) + " in "
            + ShownName::isolated(ShownName::orFallback(folder, "/")));
        if (!searchable) {
            m_state.exportFailure.set("The PDF was saved without its text layer, so some of what it shows cannot be "
                                      "found or copied. Reinstall Halvorin, then save the PDF again.");
        }
    };
    // Old messages go first: save() may call `failed` before it returns, and clearing afterwards
    // would wipe out the new reason.
    m_state.exportFailure.set(std::nullopt);
    m_state.outcome.set(std::nullopt);
    const Platform& platform = m_model.platform();
    // The answer can come long after this call, and both callbacks use `this`, so they are tied to
    // the window's lifetime.
    ReportPDF::save(report, platform.clock, platform.files, platform.log, m_model.desktop().dialogs,
        m_lifetime.guard(failed), m_lifetime.guard(saved));
}

} // namespace halvorin
