/*
 * Drives the engine with changing lists of keystroke listeners and checks the stored rows, the
 * alerts and the time of the last good reading. A test sets the list with listen, starts the
 * engine, and lets 15 seconds pass for the next reading. What the first good reading finds is
 * baseline and raises no alert; a later listener alerts unless its right to listen was known
 * already.
 */
#include "EngineFixture.h"

namespace halvorin::testing {

namespace {

class KeyboardWatcher : public EngineFixture {
protected:
    std::vector<KeyboardAppRecord> rows() const { return history.read(AppDatabase::keyboardApps); }
};

TEST_F(KeyboardWatcher, ANewListenerAlertsOnceForEver)
{
    listen({terminal});
    start();
    // The terminal is there at the start and is baseline. Notes then appears, vanishes with the
    // whole list, and returns, yet it alerts only the first time, because its row outlives its
    // absence.
    for (const auto& apps : {std::vector{terminal, notes}, {}, {notes}}) {
        listen(apps);
        changes = 0;
        pass(15s);
        EXPECT_GT(changes, 0);
    }
    EXPECT_THAT(alertKeys(), ElementsAre("keyboard|com.acme.notes"));
    EXPECT_THAT(alertTexts(),
        ElementsAre("A new app is reading your keystrokes", "Notes started listening to everything you type.",
            "started listening to everything you type."));
    EXPECT_EQ(alerts().at(0).settingsURL, settingsURL(TCCService::listenEvent));
    EXPECT_THAT(pluck(rows(), &KeyboardAppRecord::baseline), ElementsAre(true, false));
    EXPECT_THAT(engine->listeners(), ElementsAre(EventTaps::Listener{MacText(notes.bundleID), "Notes"}));
}

TEST_F(KeyboardWatcher, AListenerWhoseRightIsKnownAlreadyIsNoNews)
{
    privacy.grant("a.old.input", TCCService::listenEvent);
    privacy.grant("b.old.control", TCCService::accessibility);
    privacy.grant("c.old.disk", TCCService::allFiles);
    start();
    privacy.grant("d.new.input", TCCService::listenEvent);
    privacy.grant("e.new.control", TCCService::accessibility);
    listen({{"e.new.control", "E"}, {"d.new.input", "D"}, {"c.old.disk", "C"}, {"b.old.control", "B"},
        {"a.old.input", "A"}});
    pass(15s);
    // The two wildcards stand for the permission alerts of the new grants to d and e. Input
    // monitoring explains a listener whether it is old (a) or new (d), and so does an old
    // accessibility grant (b). Full disk access (c) does not explain one, nor does an
    // accessibility grant that is itself new (e).
    EXPECT_THAT(alertKeys(), ElementsAre(::testing::_, ::testing::_, "keyboard|c.old.disk", "keyboard|e.new.control"));
    EXPECT_THAT(pluck(rows(), &KeyboardAppRecord::baseline), ElementsAreArray(std::vector(5, false)));
}

TEST_F(KeyboardWatcher, ListenersAreBaselineUntilTheGrantsAreKnown)
{
    // Without this database the grants cannot be read, so a listener cannot be judged against them
    // and counts as baseline even though it came after the start.
    mac.files.remove(PrivacyDatabases::systemPath);
    start();
    listen({notes});
    pass(15s);
    EXPECT_THAT(pluck(rows(), &KeyboardAppRecord::baseline), ElementsAre(true));
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(KeyboardWatcher, AListThatCannotBeReadIsNoReading)
{
    mac.setSystem("eventTaps", QJsonValue::Undefined);
    start();
    EXPECT_THAT(coveredToday(), Not(Contains("keyboard")));

    listen({notes});
    pass(15s);
    const Date read = now();
    EXPECT_THAT(alerts(), IsEmpty()) << "this is the baseline";

    // A failed reading must not look like an empty list: the listener stays, and the time of the
    // last reading does not move.
    mac.setSystem("eventTaps", QJsonValue::Undefined);
    pass(15s);
    EXPECT_THAT(engine->listeners(), SizeIs(1));
    EXPECT_EQ(engine->lastRead(Source::keyboard), read);
}

TEST_F(KeyboardWatcher, LastSeenIsRefreshedHourly)
{
    listen({notes});
    start();
    const Date first = now();
    // An hour has to go by before the row is written again; the next reading then moves lastSeen
    // and leaves firstSeen alone.
    skip(1h);
    EXPECT_EQ(rows().at(0).lastSeen, first);
    pass(15s);
    EXPECT_THAT(rows(), ElementsAre(KeyboardAppRecord{MacText(notes.bundleID), "Notes", first, true, now()}));
}

} // namespace

} // namespace halvorin::testing
