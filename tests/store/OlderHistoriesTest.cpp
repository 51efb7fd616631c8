#include "store/OlderHistories.h"

#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {

namespace {

class OlderHistoriesTest : public ::testing::Test {
protected:
    Date now() const { return mac.time.now(); }
    Date oldestKept() const { return mac.time.calendar().startOfWeek(now() - std::chrono::days(30)); }

    /// The version before, which keeps a history of its own beside this one.
    AppDatabase older()
    {
        auto writer =
            std::make_shared<DatabaseWriter>(mac.files.ownNativePath(TestMac::dataFolder + "/halvorin-v5.sqlite"));
        writer->migrate(std::span(AppDatabase::migrations).first(5));
        return AppDatabase(writer);
    }

    /// `count` events of one app, a second apart, the last at `last`.
    static void addEvents(Connection& db, qint64 count, Date last)
    {
        db.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                   "INSERT INTO appEvents (bundleID, at, text, warn) "
                   "SELECT 'com.acme.notes', strftime('%Y-%m-%d %H:%M:%f', ?, '-' || i || ' seconds'), "
                   "'Connected tool shell', 0 FROM n",
            count, last);
    }

    static void addRemoteSession(Connection& db, Date started)
    {
        const Attribution sharing{Sensor::screen, "com.apple.screensharing", "Screen Sharing"};
        AppDatabase::startSession(db, sharing, started, false);
        AppDatabase::endSession(db, sharing, started + 5min);
        AppDatabase::insertAlert(db,
            {AlertType::remote, MacText("remote|com.apple.screensharing|" + started.storedText()),
                "com.apple.screensharing", "Screen Sharing", "Someone controlled your Mac", "", "", std::nullopt},
            started, AlertState::new_);
    }

    static AlertDraft draftOfAGrant()
    {
        return {AlertType::permission, "permission|com.acme.notes|kTCCServiceAccessibility|", "com.acme.notes", "Notes",
            "Notes got Accessibility", "", "", std::nullopt};
    }

    /// Takes over in steps, and ends as a kill would after `steps` of them; all of it without a limit.
    std::vector<OlderHistories::Merged> takeOver(int steps = std::numeric_limits<int>::max())
    {
        OlderHistories takeover(history, mac.files, oldestKept(), mac.time.calendar());
        for (int step = 0; step < steps && takeover.step(oldestKept()); ++step) {
        }
        return takeover.takeFinished();
    }

    qint64 count(const char* table, const char* condition = "1")
    {
        return history.read([&](const Connection& db) {
            return *db.fetchValue<qint64>(std::string("SELECT count(*) FROM ") + table + " WHERE " + condition);
        });
    }

    TestMac mac;
    AppDatabase history{AppDatabase::openWriter(mac.files)};
};

TEST_F(OlderHistoriesTest, ATakeoverCutShortGoesOnFromWhereItCameAndTakesNothingTwice)
{
    older().write([&](Connection& db) {
        addEvents(db, 50'000, now() - 1h);
        addRemoteSession(db, now() - 2h);
    });

    // What it alerted on comes first, and what happened follows in steps.
    EXPECT_THAT(takeOver(0), IsEmpty());
    EXPECT_EQ(count("alerts"), 1);
    EXPECT_EQ(count("appEvents"), 0);
    EXPECT_THAT(takeOver(20), IsEmpty());
    const qint64 cutShort = count("appEvents");
    EXPECT_GT(cutShort, 0);
    EXPECT_LT(cutShort, 50'000);
    EXPECT_THAT(takeOver(30), IsEmpty());
    EXPECT_GT(count("appEvents"), cutShort);

    EXPECT_THAT(takeOver(), ElementsAre(OlderHistories::Merged{"halvorin-v5.sqlite", 1, 1, 0}));
    // With the alert's own.
    const qint64 events = 50'001;
    EXPECT_EQ(count("appEvents"), events);
    EXPECT_EQ(count("sensorSessions"), 1);
    EXPECT_EQ(count("alerts"), 1);
    EXPECT_THAT(takeOver(), IsEmpty());

    // Read again once it changed, and still taken over once.
    older().write(AppDatabase::setMetaValue, "heartbeat", now().isoText());
    EXPECT_THAT(takeOver(), IsEmpty());
    EXPECT_EQ(count("appEvents"), events);
    EXPECT_EQ(count("(SELECT DISTINCT bundleID, at, text FROM appEvents)"), events);
}

TEST_F(OlderHistoriesTest, NothingFromBeforeAnEraseOrTheKeptWeeksComesBack)
{
    older().write([&](Connection& db) {
        addEvents(db, 10, now() - 1h);
        addEvents(db, 10, oldestKept() - 1h);
        addRemoteSession(db, now() - 2h);
        AppDatabase::insertAlert(db, draftOfAGrant(), now() - 3h, AlertState::new_);
    });
    ASSERT_THAT(takeOver(), ElementsAre(OlderHistories::Merged{"halvorin-v5.sqlite", 2, 1, 0}));
    EXPECT_EQ(count("appEvents"), 10 + 2);

    history.eraseHistory(now());
    // That version runs again, and goes on recording.
    older().write([&](Connection& db) { addEvents(db, 3, now() + 1h); });
    mac.time.advance(2h);
    takeOver();

    EXPECT_EQ(count("appEvents"), 3);
    EXPECT_EQ(count("sensorSessions"), 0);
    EXPECT_EQ(count("alerts", "type = 'remote'"), 0);
    EXPECT_EQ(count("alerts", "state = 'new'"), 0);
    // Still known, so that the grant does not alert again.
    EXPECT_EQ(count("alerts", "type = 'permission' AND title = ''"), 1);
}

} // namespace

} // namespace halvorin::testing
