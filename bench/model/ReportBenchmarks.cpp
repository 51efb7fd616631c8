// From a real click or key to the painted window, which shows a whole week.

#include "Stage.h"
#include "insights/WeeklyReport.h"
#include "ui/report/ReportPDF.h"
#include "ui/support/User.h"

#include <QTest>

namespace halvorin::bench {

namespace {

class OpenReport : public Stage {
    QWidget& open()
    {
        model().openReport();
        return *model().windows().window(WindowManager::Kind::report);
    }

public:
    OpenReport() { user.click("Previous week"); }

    /// Where the control is, so that finding it is not timed.
    QPoint middleOf(const QString& name)
    {
        // A row of the sidebar ends in its count.
        const QStringList names = user.names();
        const auto found = std::ranges::find_if(names, [&](const QString& each) { return each.startsWith(name); });
        if (found == names.end())
            throw std::runtime_error("The report has no " + name.toStdString());
        return user.control(*found).rect.center();
    }

    void click(QPoint point)
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
        settle();
    }

    void press(Qt::Key key)
    {
        QTest::keyClick(window.windowHandle(), key);
        settle();
    }

    /// Throws unless the window shows something else than at the last call: a click that misses is very fast.
    void requireChange()
    {
        if (const QStringList texts = user.texts(); std::exchange(m_texts, texts) == texts)
            throw std::runtime_error("The report did not change");
    }

    QWidget& window = open();
    testing::User user{window};

private:
    QStringList m_texts;
};

void showSection(benchmark::State& state, const QString& section)
{
    OpenReport report;
    const QPoint there = report.middleOf(section);
    const QPoint away = report.middleOf(section == "Overview" ? "AI apps" : "Overview");
    const auto leave = [&] {
        report.requireChange();
        report.click(away);
        report.requireChange();
    };
    report.click(away);
    report.requireChange();
    measure(
        state, [&] { report.click(there); }, leave);
}
BENCHMARK_CAPTURE(showSection, Overview, "Overview")->Apply(timed);
BENCHMARK_CAPTURE(showSection, Alerts, "Alerts")->Apply(timed);
BENCHMARK_CAPTURE(showSection, Activity, "Activity")->Apply(timed);
BENCHMARK_CAPTURE(showSection, AI apps, "AI apps")->Apply(timed);
BENCHMARK_CAPTURE(showSection, Apps, "Apps")->Apply(timed);
BENCHMARK_CAPTURE(showSection, Permissions, "Permissions")->Apply(timed);

/// Types the number in a name and deletes it again, over and over. Each keystroke brings other rows into view.
void keystroke(benchmark::State& state, const QString& section, const QString& field)
{
    constexpr std::array keys = {
        Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace};
    OpenReport report;
    report.click(report.middleOf(section));
    report.click(report.middleOf(field));
    report.requireChange();
    size_t count = 0;
    measure(
        state, [&] { report.press(keys[count++ % keys.size()]); }, [&] { report.requireChange(); });
}
BENCHMARK_CAPTURE(keystroke, Apps, "Apps", "Filter apps")->Apply(timed);
BENCHMARK_CAPTURE(keystroke, Permissions, "Permissions", "Filter by app or item")->Apply(timed);

/// Makes the document of the last whole week, which "Save as PDF…" does before it shows the save panel.
void makePDF(benchmark::State& state)
{
    Stage stage;
    const Date now = stage.model().now();
    const Calendar& calendar = stage.model().fmt().calendar;
    const std::optional<WeeklyReport> report =
        stage.model().buildWeeklyReport(calendar.startOfDay(stage.model().fmt().weekStart(now), -7), now);
    if (!report)
        throw std::runtime_error("The Mac has no last week");
    const Platform& platform = stage.model().platform();
    measure(state, [&] {
        if (!ReportPDF::data(*report, platform.clock, platform.files, platform.log))
            throw std::runtime_error("The document could not be made");
    });
}
BENCHMARK(makePDF)->Apply(timed);

} // namespace

} // namespace halvorin::bench
