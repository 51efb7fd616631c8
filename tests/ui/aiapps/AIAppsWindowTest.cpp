/*
 * Runs the window of AI apps on the model of AppTest with a simulated Mac, from finding apps to
 * filtering, choosing and acting on an alert. The fixture registers the window's factory, open()
 * opens the window through the model, and rows() turns what is visible into a short list to
 * compare. A process or permission that appears while the window is open is followed by tick()
 * before the list is read again.
 */
#include "ui/aiapps/AIAppsWindow.h"

#include "app/AppTest.h"
#include "ui/support/User.h"

namespace halvorin::testing {
namespace {

class AIAppsWindowTest : public AppTest {
protected:
    AIAppsWindowTest()
    {
        // Set in the constructor, so the factory is in place before open() asks the model for this
        // window.
        views.aiApps = [](AppModel& model) { return std::make_unique<AIAppsWindow>(model); };
    }

    User open()
    {
        model().windows().open(Window::aiApps);
        return User(*model().windows().window(Window::aiApps));
    }

    void installAll()
    {
        for (const TestApp& app : {chatGPT, claude, cursor})
            mac.install(app);
    }

    /// The rows from top to bottom, with "*" before the selected one and "!" after one that needs review.
    QStringList rows(User& user)
    {
        QStringList rows;
        for (const QString& name : user.names()) {
            for (const AIAppState& app : model().aiApps()) {
                // A row that needs review says so after its name.
                const QString rowName = raw(app.name) + ", " + app.sub;
                // The whole accessible name has to match, so a text that merely contains an app's
                // name adds no row.
                if (name != rowName && name != rowName + ", Needs review")
                    continue;
                const Control row = user.control(rowName);
                rows.append((row.selected ? "*" : "") + raw(app.name) + (row.value == "Needs review" ? "!" : ""));
                // The name stands once in the row and, for the selected app, once more on its
                // page.
                EXPECT_EQ(user.texts().count(raw(app.name)), row.selected ? 2 : 1) << "the page is the selected row's";
            }
        }
        return rows;
    }

    const TestApp chatGPT{"com.openai.chat", "ChatGPT"};
    const TestApp claude{"com.anthropic.claudefordesktop", "Claude"};
    const TestApp cursor{"com.todesktop.230313mzl4w4u92", "Cursor"};
};

TEST_F(AIAppsWindowTest, ExplainsItselfUntilAnAppIsFound)
{
    User user = open();
    EXPECT_TRUE(user.sees("On this Mac · 0"));
    EXPECT_TRUE(user.sees("No AI apps found on this Mac"));
    EXPECT_THAT(user.texts(), Contains(HasText("Halvorin looks")));

    mac.startProcess({.pid = 640, .path = "/usr/local/bin/codex", .arguments = {"codex"}});
    tick();
    EXPECT_THAT(rows(user), ElementsAre("*Codex CLI"));
    EXPECT_FALSE(user.sees("No AI apps found on this Mac"));
}

TEST_F(AIAppsWindowTest, TheFilterNarrowsByNameAndNeverChangesTheChoice)
{
    installAll();
    User user = open();
    EXPECT_THAT(rows(user), ElementsAre("*ChatGPT", "Claude", "Cursor"));
    user.click("Cursor");

    // Letters match in either case and anywhere in the name, but not in the bundle id, as the
    // fourth filter shows. A space is not trimmed and matches none of the three. While the clicked
    // row is filtered out the first one left is selected, yet the choice is back as soon as "u"
    // lists it again.
    const std::pair<QString, QStringList> cases[] = {
        {"A", {"*ChatGPT", "Claude"}}, {"gpt", {"*ChatGPT"}}, {"u", {"Claude", "*Cursor"}}, {"openai", {}}, {" ", {}}};
    user.click("Filter AI apps");
    for (const auto& [filter, expected] : cases) {
        user.press(Qt::CTRL | Qt::Key_A);
        user.type(filter);
        EXPECT_EQ(rows(user), expected) << filter;
        EXPECT_EQ(user.sees("No app matches the filter"), expected.isEmpty()) << filter;
        EXPECT_TRUE(user.sees("On this Mac · 3"));
        EXPECT_THAT(user.texts(), Not(Contains(HasText("Halvorin looks"))));
    }

    // The last filter was a single space, so one Backspace empties the field.
    user.press(Qt::Key_Backspace);
    EXPECT_THAT(rows(user), ElementsAre("ChatGPT", "Claude", "*Cursor"));
}

TEST_F(AIAppsWindowTest, AnAppLeadsTheListWhileItsAlertWaitsAndItsButtonsReachTheModel)
{
    installAll();
    User user = open();
    privacy.grant(cursor.bundleID, TCCService::accessibility);
    tick();
    EXPECT_THAT(user.tabRound(), namedStops(4));
    // No row was clicked, so the selection follows the app that leads the list, here and again
    // once the alert is marked fine.
    EXPECT_THAT(rows(user), ElementsAre("*Cursor!", "ChatGPT", "Claude"));
    const AlertRecord alert = model().tray().alert.value();

    user.click("Show in Finder");
    EXPECT_THAT(desktop.opener.revealed, ElementsAre(cursor.path()));

    user.click("Review this change");
    EXPECT_EQ(model().focusedAlertID(), alert.id);
    EXPECT_EQ(model().reportTarget().kind, Target::alerts);
    EXPECT_TRUE(isOpen(Window::report) && isOpen(Window::aiApps));

    // Closed first, so that finding the report open below proves that the next button opened it.
    model().windows().close(Window::report);
    user.click("Weekly Report");
    EXPECT_EQ(model().focusedAlertID(), std::nullopt);
    EXPECT_EQ(model().reportTarget().kind, Target::overview);
    EXPECT_TRUE(isOpen(Window::report));

    model().markFine(alert);
    EXPECT_THAT(rows(user), ElementsAre("*ChatGPT", "Claude", "Cursor"));
    EXPECT_FALSE(user.sees("Review this change"));
}

} // namespace
} // namespace halvorin::testing
