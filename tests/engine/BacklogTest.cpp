/*
 * Checks that writes which fail for a passing reason wait and run again in order, up to a limit,
 * while one that fails for good is logged and dropped. The fixture's steps throw while diskIsFull
 * is set and otherwise add their number to done, which shows what ran and when.
 */
#include "engine/Backlog.h"

#include "store/Connection.h"
#include "support/RecordingLog.h"
#include "support/Testing.h"

#include <sqlite3.h>

namespace halvorin::testing {

namespace {

class BacklogTest : public ::testing::Test {
protected:
    /// A step that notes its number, or fails as the disk says.
    Backlog::Step step(int number)
    {
        // The flag is read when the step runs, not when it is made, so a step that failed can
        // succeed later.
        return [this, number] {
            if (diskIsFull)
                throw DatabaseError(SQLITE_FULL, "full");
            done.push_back(number);
        };
    }

    RecordingLog log;
    bool diskIsFull = true;
    std::vector<int> done;
};

TEST_F(BacklogTest, KeepsTheNewestStepsInOrderAndGivesUpOneThatCanNeverSucceed)
{
    Backlog backlog(log, 3);
    backlog.record("First", step(1));
    backlog.record("Second", step(2));
    // It holds one of the three places until the retry, which is why First is pushed out by
    // Fourth.
    backlog.record("Third", [] { throw DatabaseError(SQLITE_CORRUPT, "damaged"); });
    backlog.record("Fourth", step(4));

    diskIsFull = false;
    backlog.retry();
    EXPECT_THAT(done, ElementsAre(2, 4));
    EXPECT_EQ(log.lines().last(), "Third failed: damaged");
    EXPECT_TRUE(backlog.isEmpty());
}

TEST_F(BacklogTest, AReadingThatRepeatsTakesNoRoomWhileItWaits)
{
    ReadingBacklog<int> backlog(log);
    const auto read = [&](int reading) { backlog.record("Reading", reading, [&](int kept) { step(kept)(); }); };
    for (const int reading : {1, 1, 2, 2, 1})
        read(reading);
    diskIsFull = false;
    read(1);
    read(1);
    // The five readings wait as 1, 2, 1. The first reading after the disk recovers equals the last
    // one waiting and adds nothing; the next finds nothing waiting and runs by itself.
    EXPECT_THAT(done, ElementsAre(1, 2, 1, 1));
}

} // namespace

} // namespace halvorin::testing
