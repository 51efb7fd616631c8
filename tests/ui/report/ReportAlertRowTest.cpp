/*
 * Draws one alert row in a window and checks what it shows and which action each of its buttons
 * runs. The fixture builds the row from `alert` and `context`, and its callbacks append a word and
 * a value to `calls`, so a test can compare the clicks as a list of strings. These two are plain
 * fields: after changing them a test calls redraw(), or details(), which does so itself. `isOpen`
 * is observed, and a click on the header flips it through the row's own callback.
 */
#include "ui/report/ReportAlertRow.h"

#include "ui/kit/Kit.h"
#include "ui/support/User.h"

namespace halvorin::testing {

namespace {

class AlertRow : public ::testing::Test {
protected:
    /// Draws the row again from `alert` and `context`.
    void redraw() { m_redraws.set(*m_redraws + 1); }

    /// What stands below the header.
    QStringList details()
    {
        // Drawing first lets a test change `alert` or `context` and ask for the details at once.
        redraw();
        // The first name is the header's own; the lines and buttons after it follow in their order
        // on the page.
        return user.names().mid(1);
    }

    AlertRecord alert{.id = 7,
        .type = "remote",
        .appName = "Helper",
        .title = "Someone controls this Mac",
        .body = "Through Helper",
        .detail = "began a session.",
        .created = utc("2026-03-03 14:02"),
        .state = "new"};
    std::optional<AlertContext> context;
    Observed<bool> isOpen{true};
    QStringList calls;

private:
    auto recording(const QString& name)
    {
        // The name is fixed when the row is built, the app is read from the record that the row
        // hands over: "fine" and Helper give "fine Helper".
        return [this, name](const AlertRecord& record) { calls.append(name + " " + raw(record.appName)); };
    }

    View row()
    {
        const ReportActions actions{.openSettingsFor = recording("settings"),
            .markFine = recording("fine"),
            .reopen = recording("reopen"),
            .reveal = [this](const MacText& path) { calls.append("reveal " + testing::raw(path)); },
            .setRemoteQuiet = [this](const AlertRecord& record,
                                  bool quiet) { recording(quiet ? "quiet" : "loud")(record); }};
        // The calendar is fixed to UTC, so the alert made at 14:02 reads "Tue 14:02" in whatever
        // zone the test runs.
        return ReportAlertRow{alert, context, *isOpen, [this] { isOpen.set(!*isOpen); }, actions,
            [this](const MacText& bundleID) { calls.append("app " + raw(bundleID)); },
            Fmt(Calendar(QTimeZone::utc()), true)};
    }

    Observed<int> m_redraws;
    // Reading the counter here ties the drawing to redraw(), which raises it by one.
    RootView m_root{{}, [this] { return ScrollView(row()).key(*m_redraws); }};

protected:
    // Declared last, since members are built in order: the root's function reads the fields above,
    // and the user needs the root.
    User user{m_root, QSize(720, 500)};
};

TEST_F(AlertRow, OpensAndClosesAndWrapsItsTitleOnlyWhileOpen)
{
    // 330 characters need several lines at a width of 720, so the open row must be higher than the
    // closed one, which cuts the title short.
    alert.title = MacText(QString("Long title ").repeated(30));
    redraw();
    const Control open = user.control(raw(alert.title));
    EXPECT_TRUE(open.expanded);

    user.click(raw(alert.title));
    const Control closed = user.control(raw(alert.title));
    EXPECT_FALSE(closed.expanded);
    EXPECT_EQ(closed.hint, "Shows details and what you can do");
    EXPECT_THAT(user.texts(), ElementsAre(raw(alert.title), "Tue 14:02 · Through Helper", "To review"));
    EXPECT_EQ(closed.rect.width(), 720);
    EXPECT_LT(closed.rect.height(), open.rect.height());
}

TEST_F(AlertRow, ItsStateDecidesItsLabelAndItsButtons)
{
    struct Case {
        QString state;
        bool hasLink;
        QString label;
        QStringList buttons;
    };
    // A link to the settings takes the place of "Mark as reviewed" while the alert is to be
    // reviewed, but is added in front of "Back to review" once it is fine. A snoozed alert counts
    // as new.
    const Case cases[] = {
        {"new", false, "To review", {"Mark as reviewed", "It's fine"}},
        {"snoozed", false, "To review", {"Mark as reviewed", "It's fine"}},
        {"new", true, "To review", {"Open System Settings", "It's fine"}},
        {"reviewed", false, "Reviewed", {"It's fine", "Back to review"}},
        {"muted", false, "Not notified", {"It's fine", "Back to review"}},
        {"fine", false, "Marked as fine", {"Back to review"}},
        {"fine", true, "Marked as fine", {"Open System Settings", "Back to review"}},
    };
    for (const auto& [state, hasLink, label, buttons] : cases) {
        alert.state = state;
        alert.settingsURL = hasLink ? std::optional(settingsURL(TCCService::camera)) : std::nullopt;
        // This check must come first, because details() draws the row in the new state that the
        // next one looks at.
        EXPECT_EQ(details(), QStringList("Helper began a session.") + buttons) << state;
        EXPECT_TRUE(user.sees(label)) << state;
        EXPECT_EQ(ReportAlertRow::statusText(alert), label);
    }
}

TEST_F(AlertRow, TellsWhatIsKnownAndDropsTheAdviceOnceTheCauseIsGone)
{
    // The signer and the running state share one line, and the advice stands last before the
    // buttons.
    context = {.signer = "Signed by Acme", .isRunning = true, .status = "Still going · 5 min", .steps = "Quit it."};
    EXPECT_THAT(details(),
        ElementsAre("Helper began a session.", "Still going · 5 min", "Signed by Acme · Running now", "Quit it.",
            "Mark as reviewed", "It's fine"));

    alert.state = "fine";
    // The steps are still set here, but a resolved cause hides them, and its status replaces the
    // label "Marked as fine".
    context = {.status = "Access was removed · Wed 09:00", .isResolved = true, .steps = "Quit it."};
    EXPECT_THAT(details(), ElementsAre("Helper began a session.", *context->status, "Back to review"));
    EXPECT_TRUE(user.sees("Access was removed"));
    EXPECT_FALSE(user.sees("Marked as fine"));

    // Without a status the label falls back to "Resolved". The alert's own time of resolving gives
    // the same word without any context, ahead of its state "fine".
    context->status.reset();
    redraw();
    EXPECT_TRUE(user.sees("Resolved"));
    alert.resolvedAt = alert.created;
    EXPECT_EQ(ReportAlertRow::statusText(alert), "Resolved");
}

TEST_F(AlertRow, EveryButtonReachesItsActionEvenBesideAnEndlessPath)
{
    const QString path = "/Applications/" + QString(500, 'p') + ".app";
    alert.bundleID = "com.acme.helper";
    context = {.path = MacText(path), .remoteQuiet = false};
    redraw();
    EXPECT_EQ(user.tooltip(path), path);
    for (const QString button :
        {"Show in Finder", "Mark as reviewed", "It's fine", "About this app", "Do not alert for this app"})
        user.click(button);

    // Both changes swap a button: the reviewed state brings "Back to review", and quiet sessions
    // bring "Alert me again" in place of "Do not alert for this app".
    alert.state = "reviewed";
    context->remoteQuiet = true;
    redraw();
    EXPECT_TRUE(user.sees("Sessions in Helper do not alert, because you chose that."));
    user.click("Back to review");
    user.click("Alert me again");

    // The alert has no settings link, yet "Mark as reviewed" runs `openSettingsFor`, hence
    // "settings Helper" in second place.
    EXPECT_THAT(calls,
        ElementsAre("reveal " + path, "settings Helper", "fine Helper", "app com.acme.helper", "quiet Helper",
            "reopen Helper", "loud Helper"));
}

TEST_F(AlertRow, APathIsShownAsANameIsAndRevealedAsItIs)
{
    // The name holds a right-to-left override, which would turn "exe.tac" around on screen, and a
    // line break. The row drops the first and shows the second as a space, while the action gets
    // the path with both, or it would name another file.
    const QString path = "/Applications/Calc\u202Eexe.tac\n.app";
    context = {.path = MacText(path)};
    redraw();
    EXPECT_TRUE(user.sees("/Applications/Calcexe.tac .app"));
    EXPECT_FALSE(user.sees(path));
    user.click("Show in Finder");
    EXPECT_THAT(calls, ElementsAre("reveal " + path));
}

} // namespace

} // namespace halvorin::testing
