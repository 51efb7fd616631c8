/*
 * Checks when the weekly notice is posted and which week the report opens on. The notice tests
 * move simulated time to a chosen tick and count the postings so far, while the report tests write
 * a first run and alerts and then ask the model for a week. Both kinds write to the history
 * through the fixture's own connection, beside the running model.
 */
#include "AppTest.h"

namespace halvorin::testing {
namespace {

// Begins at 06:00 on a Monday, an hour before the notice is due, with thirty days watched so that
// there is a last week to sum up.
class WeeklyNotice : public AppTest {
protected:
    WeeklyNotice()
    {
        mac.time.setNow(monday + 6h);
        setFirstRun(monday - Days(30));
    }

    /// Wakes so that a tick comes at `date`, and gives the number of notices that have been posted by then.
    qint64 noticesBy(Date date)
    {
        // Time must not move before there is a model, or nothing would be there to post.
        model();
        // Stops 30 seconds short, as `tick` adds those. From 06:00 to a `date` of 07:00 it sleeps
        // 59 minutes 30 seconds.
        mac.time.sleep(date - 30s - now());
        tick();
        return std::ranges::count(
            mac.notifications.posted, "weekly-report", &NotificationCenter::Notification::identifier);
    }
};

TEST_F(WeeklyNotice, SumsUpLastWeekOnceAndLeadsToItsReport)
{
    const Date lastWeek = monday - Days(7);
    addCoverage(lastWeek, monday);
    addAlert(draft(AlertType::mic, "com.acme.notes", "Notes"), lastWeek + Days(2));

    EXPECT_EQ(noticesBy(monday + 7h - 1min), 0);
    EXPECT_EQ(meta("report_posted"), std::nullopt);
    ASSERT_EQ(noticesBy(monday + 7h), 1);
    EXPECT_EQ(mac.notifications.posted[0].body, model().buildWeeklyReport(lastWeek, now())->summaryLine());
    // The two weeks must read differently, or the check above could not tell which one was summed
    // up.
    EXPECT_NE(mac.notifications.posted[0].body, model().buildWeeklyReport(monday, now())->summaryLine());
    EXPECT_EQ(meta("report_posted"), "2026-03-02");
    EXPECT_EQ(meta("report_posted_at"), "2026-03-02T07:00:00Z");

    mac.notifications.respond("weekly-report");
    EXPECT_TRUE(isOpen(Window::report));
    EXPECT_EQ(model().reportWeekStart(now()), lastWeek);

    // A new run knows of the posting from the history and keeps quiet for the rest of the week.
    start();
    EXPECT_EQ(noticesBy(monday + Days(6)), 1);
}

TEST_F(WeeklyNotice, IsDueAtSevenByTheWallClockAlsoAfterTheClocksChanged)
{
    mac.time.setCalendar(Calendar(QTimeZone("America/New_York")));

    // 07:00 in New York is 12:00 UTC in winter. The clocks go forward on 8 March, so a week later
    // it is 11:00 UTC, only 167 hours on.
    EXPECT_EQ(noticesBy(utc("2026-03-02 11:59")), 0);
    EXPECT_EQ(noticesBy(utc("2026-03-02 12:00")), 1);
    EXPECT_EQ(noticesBy(utc("2026-03-09 10:59")), 1);
    EXPECT_EQ(noticesBy(utc("2026-03-09 11:00")), 2);
}

TEST_F(WeeklyNotice, ALateOneTakesThePlaceOfTheNextWeeks)
{
    // Posted on Thursday, since the Mac slept through Monday. The next Monday comes only four days
    // later and is passed over for good, not put off: day 12 brings none either.
    EXPECT_EQ(noticesBy(monday + Days(3)), 1);
    EXPECT_EQ(noticesBy(monday + Days(7) + 7h), 1);
    EXPECT_EQ(noticesBy(monday + Days(12)), 1);
    EXPECT_EQ(noticesBy(monday + Days(14) + 7h), 2);
}

TEST_F(WeeklyNotice, IsNotHeldBackByAPostingInTheFuture)
{
    // Lies two days ahead, as after a clock that ran wrong. Counting the time since then gives a
    // negative span, which must not block the notice.
    history().write(AppDatabase::setMetaValue, "report_posted_at", (monday + Days(2)).isoText());

    EXPECT_EQ(noticesBy(monday + 7h), 1);
}

TEST_F(WeeklyNotice, IsGivenOnceAlsoWhenTheClockIsThenSetBackPastIt)
{
    EXPECT_EQ(noticesBy(monday + 7h), 1);
    // Goes back to Saturday, so that the same Monday 07:00 comes a second time.
    mac.time.setNow(now() - Days(2));
    tick();
    EXPECT_EQ(noticesBy(monday + 7h), 1);
    EXPECT_EQ(noticesBy(monday + Days(7) + 7h), 2);
}

TEST_F(WeeklyNotice, IsPassedOverForTheWeekWhenSwitchedOffOrWhenWatchingHasOnlyJustBegun)
{
    // Replaces the first run from the constructor: nothing was watched last week.
    setFirstRun(monday);
    EXPECT_EQ(noticesBy(monday + 7h), 0);

    model().preferences().setReportNotification(false);
    EXPECT_EQ(noticesBy(monday + Days(7) + 7h), 0);
    // Switching it on again on Tuesday does not make up for the Monday that was missed.
    model().preferences().setReportNotification(true);
    EXPECT_EQ(noticesBy(monday + Days(8)), 0);
    EXPECT_EQ(noticesBy(monday + Days(14) + 7h), 1);
}

TEST_F(WeeklyNotice, DoesNotRepeatWhileTheHistoryCannotBeWritten)
{
    start();
    // Refused only after the start. The posting cannot be recorded now, so the run itself has to
    // remember it.
    refuse("INSERT ON meta");

    EXPECT_EQ(noticesBy(monday + 7h), 1);
    EXPECT_EQ(noticesBy(monday + 8h), 1);
}

using ReportWeeks = AppTest;

TEST_F(ReportWeeks, TheReportOpensOnTheWeekThatTheUserCameFor)
{
    const auto week = [&] { return model().reportWeekStart(now()); };
    EXPECT_EQ(week(), monday) << "nothing was watched before";

    setFirstRun(monday - Days(30));
    // A Sunday, half an hour before the week of 23 February, so it belongs to the week of the
    // 16th. It is too old to draw the report there unless it is opened itself.
    const AlertRecord sunday = addAlert(draft(AlertType::agent, "com.acme.old", "Old"), utc("2026-02-22 23:30"));
    EXPECT_EQ(week(), monday - Days(7));

    model().openAlertInReport(*sunday.id);
    EXPECT_EQ(week(), utc("2026-02-16"));
    ASSERT_TRUE(model().eraseHistory());
    EXPECT_EQ(week(), monday) << "the alert is erased";

    model().openReport(Target::apps);
    EXPECT_EQ(week(), monday);

    model().openReport();
    addAlert(draft(AlertType::mic, "com.acme.new", "New"), monday);
    EXPECT_EQ(week(), monday) << "an alert of this week waits";
}

TEST_F(ReportWeeks, TheyReachBackAsFarAsBothTheFirstRunAndTheKeptHistory)
{
    // A Wednesday, whose week began on the 9th. Keeping only 7 days moves the limit to the 23rd:
    // the later of the two bounds counts, rounded down to its Monday.
    setFirstRun(utc("2026-02-11"));
    EXPECT_EQ(model().earliestReportWeek(now()), utc("2026-02-09"));

    model().preferences().setHistoryDays(7);
    EXPECT_EQ(model().earliestReportWeek(now()), utc("2026-02-23"));
}

} // namespace
} // namespace halvorin::testing
