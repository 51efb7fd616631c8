/*
 * Checks that a journal of alerts and sensor sessions survives being saved by one Journal and read
 * by another at the same path on a simulated Mac. Most tests fill a Journal, save it and read it
 * back through a fresh object, so that what is compared comes from the file and not from memory.
 * The time passed to read matters, because dates later than it are pulled back to it. The
 * remaining cases cover a fixed older text, hard links at the journal's path, and a size limit
 * that drops the oldest alerts.
 */
#include "engine/Journal.h"

#include "store/AppDatabase.h"
#include "support/TestMac.h"
#include "support/Testing.h"

#include <unistd.h>

namespace halvorin::testing {

namespace {

using namespace std::chrono;

class JournalFile : public ::testing::Test {
protected:
    JournalFile() { EXPECT_TRUE(AppDatabase::directory(mac.files)); }

    // The number goes only into the dedupe key, so drafts with different numbers are distinct
    // alerts with otherwise equal fields. bodySize sets the length of the body, which lets a test
    // steer how large the file gets.
    static AlertDraft draft(int number, qsizetype bodySize = 10)
    {
        return {AlertType::sleeper, MacText(QString("sleeper|%1").arg(number)), "com.acme.notes", "Notes", "Title",
            MacText(QString(bodySize, 'x')), "detail", std::nullopt};
    }

    const QString path = "/Users/me/Library/Application Support/Halvorin/halvorin-unsaved.json";
    const Date morning = utc("2026-03-02 09:00");
    TestMac mac;
};

TEST_F(JournalFile, WhatTheVersionBeforeWroteIsStillRead)
{
    // The text is spelled out instead of being saved by a Journal, so a key renamed in both save
    // and read would still fail here.
    mac.write(path,
        R"({"to":"2026-03-02 09:05:00.000","from":"2026-03-02 09:00:00.000","endedOnPurpose":true,)"
        R"("alerts":[{"type":"sleeper","dedupeKey":"sleeper|1","bundleID":"com.acme.notes","appName":"Notes",)"
        R"("title":"Title","body":"xxxxxxxxxx","detail":"detail","at":"2026-03-02 09:01:00.000"}],)"
        R"("sessions":[{"sensor":"camera","bundleID":"com.acme.notes","name":"Notes",)"
        R"("at":"2026-03-02 09:02:00.000","start":false,"locked":false}]})");
    const Journal::Contents expected{.from = morning,
        .to = morning + 5min,
        .endedOnPurpose = true,
        .alerts = {{draft(1), morning + 1min}},
        .sessions = {{{Sensor::camera, "com.acme.notes", "Notes"}, morning + 2min, false}}};
    // Reading an hour later keeps the dates in the text in the past, so none of them is held to
    // the reading time.
    EXPECT_EQ(Journal(mac.files, path).read(morning + 1h), expected);
}

TEST_F(JournalFile, ASecondNameOfAJournalIsKeptAndOneOfAnotherFileIsSetAsideUnread)
{
    Journal journal(mac.files, path);
    journal.keepAlert(draft(1), morning);
    ASSERT_TRUE(journal.save(morning));
    const QByteArray written = mac.bytes(path);
    const auto expected = Journal(mac.files, path).read(morning + 1h);
    ASSERT_TRUE(expected);

    // A backup tool's link to the journal, and another program's file linked where the journal belongs.
    for (const QByteArray& other : {written, QByteArray(R"({"diary": "Dear diary"})")}) {
        const bool isJournal = other == written;
        const QString elsewhere = "/Users/me/Documents/other.json";
        mac.write(elsewhere, other);
        // link fails when the new name exists already, so the path must be free first.
        mac.files.remove(path);
        ASSERT_EQ(::link(mac.files.nativePath(elsewhere).toUtf8(), mac.files.nativePath(path).toUtf8()), 0);

        EXPECT_EQ(Journal(mac.files, path).read(morning + 1h), isJournal ? expected : std::nullopt) << isJournal;
        EXPECT_EQ(mac.bytes(elsewhere), other) << isJournal;
        // Set aside, another program's file keeps both its names as they were.
        EXPECT_EQ(mac.files.entryInfo(elsewhere)->links, isJournal ? 1 : 2) << isJournal;
        EXPECT_EQ(mac.bytes(path), isJournal ? written : QByteArray()) << isJournal;
        ASSERT_TRUE(mac.files.remove(elsewhere) == std::error_code());
    }
    // One entry for each round, in order: the journal was set aside as a copy, the foreign file
    // was not.
    EXPECT_THAT(mac.files.setAside(), ElementsAre(Field(&SetAside::copied, true), Field(&SetAside::copied, false)));
}

TEST_F(JournalFile, DatesAfterTheTimeOfReadingAreHeldToIt)
{
    // The clock is a year ahead while writing and back at morning while reading, so five different
    // dates must all come out as morning.
    Journal journal(mac.files, path);
    journal.keepAlert(draft(1), morning + days(365));
    journal.keepSession(journal.nextNumber(),
        {{Sensor::mic, "com.acme.notes", "Notes"}, morning + days(365), false, false, morning + days(364)});
    ASSERT_TRUE(journal.save(morning + days(365)));

    const auto contents = Journal(mac.files, path).read(morning);
    ASSERT_TRUE(contents);
    EXPECT_EQ(std::tuple(contents->from, contents->to, contents->alerts[0].at, contents->sessions[0].at,
                  contents->sessions[0].started),
        std::tuple(morning, morning, morning, morning, morning));
}

TEST_F(JournalFile, NeverGrowsBeyondItsLimitAndNamesTheTimeThatItLeftOut)
{
    constexpr qint64 limit = 8192;
    Journal journal(mac.files, path, limit);
    // The bodies alone take 40 × 400 = 16,000 bytes, nearly twice the limit, so some alerts have
    // to go.
    for (int minute = 0; minute < 40; ++minute)
        journal.keepAlert(draft(minute, 400), morning + minutes(minute));
    ASSERT_TRUE(journal.save(morning + 1h));

    EXPECT_LE(mac.bytes(path).size(), limit);
    const auto contents = Journal(mac.files, path, limit).read(morning + 1h);
    ASSERT_TRUE(contents);
    ASSERT_THAT(contents->alerts, Not(IsEmpty()));
    // Alerts are numbered by minute from 0 to 39 and the oldest go first. If 15 were kept, the
    // first would be number 25, and the span left out would run from minute 0 to minute 24.
    const int firstKept = 40 - int(contents->alerts.size());
    EXPECT_GT(firstKept, 0);
    EXPECT_EQ(contents->alerts.front(), (Journal::Alert{draft(firstKept, 400), morning + minutes(firstKept)}));
    EXPECT_EQ(contents->leftOut, (Journal::Span{morning, morning + minutes(firstKept - 1)}));
}

} // namespace

} // namespace halvorin::testing
