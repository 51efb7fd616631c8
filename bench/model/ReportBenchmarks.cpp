// From a real click or key to the painted window, which shows a whole week.

#include "Stage.h"
#include "ui/support/User.h"

#include <QApplication>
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

/// From choosing "Save as PDF…" to the save panel's being asked for, which waits until the whole document is made.
void savePDF(benchmark::State& state)
{
    OpenReport report;
    const auto& panels = report.desktop.dialogs.savePanels;
    QWindow* menu = nullptr;
    QPoint item;
    const auto openMenu = [&] {
        report.user.click("Export");
        item = report.user.control("Save as PDF…").rect.center();
        menu = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle() : nullptr;
        if (!menu)
            throw std::runtime_error("The export menu did not open");
    };
    openMenu();
    measure(
        state,
        [&] {
            const size_t asked = panels.size();
            QTest::mouseClick(menu, Qt::LeftButton, {}, item);
            for (const auto start = std::chrono::steady_clock::now(); panels.size() == asked;) {
                if (std::chrono::steady_clock::now() - start > 10s)
                    throw std::runtime_error("No save panel was asked for");
                QCoreApplication::processEvents();
            }
        },
        [&] {
            report.settle();
            openMenu();
        });
    // What the document costs on the disk.
    const QString path = "/Users/me/Heavy week.pdf";
    report.desktop.dialogs.saveAs(path);
    const auto bytes = report.files.read(path, qint64(1) << 30);
    if (!bytes)
        throw std::runtime_error("The document was not saved");
    state.counters["kilobytes"] = double(bytes->size()) / 1024;
}
BENCHMARK(savePDF)->Apply(timed);

} // namespace

} // namespace halvorin::bench
