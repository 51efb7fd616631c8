/*
 * Runs the engine against a simulated Mac and a scripted log tool, and checks what announced
 * sensor uses turn into: sessions in the history, alerts with their wording, and the engine's word
 * on whether it still sees the sensors. An announcement is the full set of uses at that moment, so
 * a use ends by being left out of the next one. The tests move the clock themselves, which is why
 * expected times are exact sums from `morning`.
 */
#include "EngineFixture.h"

namespace halvorin::testing {

namespace {

class SensorWatcher : public EngineFixture {
protected:
    void lock() { mac.setSystem("screenLocked", true); }

    void sleepFor(Seconds span)
    {
        // Waking starts a further stream. Counted after the sleep, it could already be included,
        // and the wait would then be for one too many.
        const size_t streams = logTool.starts("stream").size();
        mac.setSystem("asleep", true);
        mac.time.sleep(span);
        mac.setSystem("asleep", false);
        waitForStreams(streams + 1);
    }

    const Attribution camera{Sensor::camera, MacText(notes.bundleID), "Notes"};
    const Attribution mic{Sensor::mic, MacText(notes.bundleID), "Notes"};
    const Attribution screen{Sensor::screen, MacText(notes.bundleID), "Notes"};
    const Attribution sharing{Sensor::screen, "com.apple.screensharing.agent", "Screen Sharing"};
    const Attribution desktop{Sensor::screen, "com.apple.remotedesktop.agent", "Remote Desktop"};
    const Date morning = now();
};

// The camera was on before the lock, so its session ends with false; the screen joined two minutes
// later under the lock and ends with true. Neither raises an alert.
TEST_F(SensorWatcher, UseBecomesSessionsAndLockingAfterwardsIsNoAlert)
{
    start();
    EXPECT_EQ(engine->sensorsWorking(), std::nullopt);
    announce({camera});
    EXPECT_THAT(coveredToday(), Contains("sensors"));
    lock();
    pass(2min);
    announce({camera, screen});
    pass(2min);
    announce({});

    EXPECT_THAT(sessions(),
        ElementsAre(SensorSession{1, MacText(notes.bundleID), "Notes", "camera", morning, now(), false},
            SensorSession{2, MacText(notes.bundleID), "Notes", "screen", morning + 2min, now(), true}));
    EXPECT_THAT(alerts(), IsEmpty());
    EXPECT_THAT(events(notes.bundleID), ElementsAre("First seen"));
}

// A session belongs to sensor, bundle ID and name together, so a new name under the same ID leaves
// the old session ended and a second one open.
TEST_F(SensorWatcher, AnAppThatChangesItsNameEndsItsOldSession)
{
    start();
    announce({camera});
    pass(1min);
    announce({{Sensor::camera, MacText(notes.bundleID), "Notes Pro"}});
    EXPECT_THAT(pluck(sessions(), &SensorSession::ended), ElementsAre(now(), std::nullopt));
}

// In a log line the first app reads [cam] Spy (com.acme.notes), [mic] Ghost (com.acme.evil). Split
// at the comma, that would be a camera use by Notes, which is installed too, and a microphone use
// by com.acme.evil.
TEST_F(SensorWatcher, AUseIsPinnedOnTheAppWhateverItCallsItself)
{
    // One app is installed under a name that reads as two entries; the other only runs, under such a name.
    const TestApp installed{"com.acme.evil", "Spy (com.acme.notes), [mic] Ghost"};
    const TestApp running{"com.acme.sly", "Notes (com.acme.notes), [mic] Ghost"};
    mac.install(notes);
    mac.install(installed);
    mac.startApp(700, running);
    start();

    announce({{Sensor::camera, MacText(installed.bundleID), MacText(installed.name)}});
    pass(1min);
    announce({{Sensor::camera, MacText(running.bundleID), MacText(running.name)}});
    EXPECT_THAT(pluck(sessions(), &SensorSession::bundleID),
        ElementsAre(MacText(installed.bundleID), MacText(running.bundleID)));
    EXPECT_THAT(pluck(sessions(), &SensorSession::sensor), Each(::testing::Eq("camera")));
}

TEST_F(SensorWatcher, WhatWasInUseBeforeTheStartIsFoundInTheLog)
{
    logTool.setPast(LogTool::line({mic}));
    start();
    ASSERT_TRUE(mac.waitUntil([&] { return engine->sensorsWorking() == true; }));
    EXPECT_THAT(pluck(sessions(), &SensorSession::sensor), ElementsAre("mic"));
}

TEST_F(SensorWatcher, UseWhileLockedAlertsAfterAMinuteAndIsRewordedAtItsEnd)
{
    lock();
    start();
    announce({camera});
    pass(59s);
    EXPECT_THAT(alerts(), IsEmpty());
    // Five minutes in all, yet the text still says 1 minute: it is worded when the alert is raised
    // and stays so until the use ends.
    pass(4min + 1s);
    EXPECT_THAT(alertKeys(), ElementsAre("mic|com.acme.notes|camera|1772442000"));
    EXPECT_THAT(alertTexts(),
        ElementsAre("Camera on while your Mac was locked", "Notes has been using the camera for 1 minute.",
            "has been using the camera for 1 minute while your Mac was locked."));

    announce({});
    EXPECT_THAT(alertTexts(),
        ElementsAre("Camera on while your Mac was locked", "Notes used the camera for 5 minutes.",
            "used the camera for 5 minutes while your Mac was locked."));
    // The same identifier twice: the second post replaces the first notification, so the delivered
    // one carries the new text.
    EXPECT_THAT(postedIdentifiers(), ElementsAre("alert-1", "alert-1"));
    EXPECT_EQ(mac.notifications.delivered.at(0).body, "Notes used the camera for 5 minutes.");
}

TEST_F(SensorWatcher, AnAlertThatWasAnsweredIsRewordedSilently)
{
    lock();
    start();
    announce({mic});
    pass(2min);
    EXPECT_EQ(alerts().at(0).body, "Notes has been listening for 1 minute.");
    // Alert 1 is answered before the use ends. Its text still gets the final length, but no second
    // notification is posted.
    history.write(AppDatabase::setAlertState, AlertState::fine, 1);
    announce({});
    EXPECT_EQ(alerts().at(0).body, "Notes listened for 2 minutes.");
    EXPECT_THAT(postedIdentifiers(), SizeIs(1));
}

TEST_F(SensorWatcher, ShortUseWhileLockedAlertsAtItsEnd)
{
    start();
    lock();
    announce({mic});
    pass(20s);
    announce({});
    EXPECT_THAT(alertTexts(),
        ElementsAre("Microphone on while your Mac was locked", "Notes listened for 20 seconds.",
            "listened for 20 seconds while your Mac was locked."));
    EXPECT_EQ(alerts().at(0).settingsURL, settingsURL(TCCService::microphone));
}

// The camera starts at 0 s, the microphone at 40 s and the screen at 65 s, just before the kill.
// The last heartbeat was at 60 s, so the first two end there, which gives the microphone 20
// seconds; the screen began later and ends at its own start, not before it.
TEST_F(SensorWatcher, AKillEndsSessionsAtTheLastHeartbeatAndLosesNoAlert)
{
    lock();
    start();
    announce({camera});
    pass(40s);
    announce({camera, mic});
    pass(25s);
    announce({camera, mic, screen});
    kill();
    pass(1h);
    start();
    EXPECT_THAT(pluck(sessions(), &SensorSession::ended), ElementsAre(morning + 60s, morning + 60s, morning + 65s));
    EXPECT_THAT(pluck(alerts(), &AlertRecord::body),
        ElementsAre("Notes has been using the camera for 1 minute.", "Notes listened for 20 seconds."));
}

TEST_F(SensorWatcher, ARemoteSessionAlertsOncePerMinuteOfItsStart)
{
    mac.time.setCalendar(Calendar(QTimeZone("Asia/Tokyo")));
    mac.time.setUses24Hour(false);
    start();
    announce({sharing});
    announce({});
    pass(59s);
    announce({sharing});
    // The key ends in the start's minute since 1970: 1772442000 / 60 = 29540700. The starts at 0 s
    // and 59 s share it and give one alert; the start at 60 s falls into 29540701 and gives
    // alert-2.
    EXPECT_THAT(alertKeys(), ElementsAre("remote|com.apple.screensharing.agent|29540700"));
    EXPECT_THAT(alertTexts(),
        ElementsAre("Someone is controlling your Mac", "A remote session started in Screen Sharing at 6:00 PM.",
            "started a remote session at 6:00 PM."));
    EXPECT_EQ(alerts().at(0).settingsURL, "x-apple.systempreferences:com.apple.Sharing-Settings.extension");
    announce({});
    pass(1s);
    announce({sharing});
    EXPECT_THAT(postedIdentifiers(), ElementsAre("alert-1", "alert-2"));
}

TEST_F(SensorWatcher, TheRemoteAppIsNamedWhileAnyControlsTheMacEvenASilencedOne)
{
    history.write(AppDatabase::setRemoteQuiet, true, sharing.bundleID, sharing.name);
    start();
    announce({sharing, screen});
    pass(1s);
    announce({sharing, screen, desktop});
    EXPECT_EQ(engine->remoteApp(), "Remote Desktop");
    announce({sharing, screen});
    EXPECT_EQ(engine->remoteApp(), "Screen Sharing");
    announce({screen});
    EXPECT_EQ(engine->remoteApp(), std::nullopt);
    EXPECT_THAT(pluck(alerts(), &AlertRecord::appName), ElementsAre("Remote Desktop"));
}

TEST_F(SensorWatcher, ASleepingAppAlertsOncePerSensorUntilItIsUsedAgain)
{
    mac.setLastUsed(notes.path(), now() - std::chrono::days(45));
    start();
    announce({mic});
    EXPECT_THAT(alertTexts(),
        ElementsAre("A sleeping app turned on your microphone", "Notes had not been opened in 45 days.",
            "turned on your microphone, and had not been opened in 45 days."));
    announce({camera});
    announce({mic});

    mac.startApp(500, notes);
    mac.setSystem("frontmost", 500);
    announce({screen});
    // The key ends in the day of the last use, 20514 - 45 = 20469, so the second microphone use
    // repeats a key and adds nothing. Coming to the front is a new use, so the screen wakes no
    // sleeper.
    EXPECT_THAT(alertKeys(), ElementsAre("sleeper|com.acme.notes|mic|20469", "sleeper|com.acme.notes|camera|20469"));
}

TEST_F(SensorWatcher, AClockSetBackOrForwardChangesNoLengthOfUseAndWakesNoSleeper)
{
    mac.setLastUsed(notes.path(), now() - std::chrono::days(2));
    lock();
    start();
    announce({camera});
    const Date started = now();
    mac.time.setNow(now() - std::chrono::days(2));
    pass(1min);
    EXPECT_THAT(alertTexts(), Contains("Notes has been using the camera for 1 minute."));
    pass(4min);
    announce({});
    ASSERT_THAT(sessions(), SizeIs(1));
    EXPECT_EQ(sessions()[0].started, started);
    // The clock now stands almost two days before the start, so the end is the start plus the time
    // that really passed.
    EXPECT_EQ(sessions()[0].ended, started + 5min);
    EXPECT_THAT(alertTexts(), Contains("Notes used the camera for 5 minutes."));

    // Before the heartbeat has seen the jump.
    mac.time.setNow(now() + std::chrono::days(40));
    announce({mic});
    pass(1min);
    // By the clock the last use is 40 days back, as a sleeper's would be. Alerts about the camera
    // have keys that start with mic| too, so this rules out sleeper| alone.
    EXPECT_THAT(
        alertKeys(), Each(::testing::Truly([](const MacText& key) { return key.startsWith(QString("mic|")); })));
}

TEST_F(SensorWatcher, SleepEndsSessionsAndTheirPromptReturnIsNoNews)
{
    start();
    announce({camera, mic, sharing});
    pass(1min);
    lock();
    sleepFor(10h);
    EXPECT_THAT(pluck(sessions(), &SensorSession::ended), Each(morning + 1min));

    // The grace after waking is two minutes: the camera and the remote session return at 119 s and
    // are no news, the microphone returns at 120 s and is.
    pass(119s);
    EXPECT_EQ(engine->sensorsWorking(), true);
    announce({camera, sharing});
    pass(1s);
    announce({camera, sharing, mic});
    pass(2min);
    EXPECT_THAT(pluck(alerts(), &AlertRecord::title),
        ElementsAre("Someone is controlling your Mac", "Microphone on while your Mac was locked"));
}

TEST_F(SensorWatcher, AStreamThatNeverSpeaksIsReportedAfterTenMinutes)
{
    start();
    skip(10min);
    EXPECT_EQ(engine->sensorsWorking(), std::nullopt);
    pass(1min);
    EXPECT_EQ(engine->sensorsWorking(), false);
    EXPECT_THAT(coveredToday(), Not(Contains("sensors")));
}

TEST_F(SensorWatcher, AToolThatDoesNotComeBackIsGivenUpLongBeforeItsSilenceWouldTell)
{
    start();
    announce({camera});
    // Removed before the stream is killed, so that no restart can find it.
    mac.files.remove("/usr/bin/log");
    logTool.killStream();

    ASSERT_TRUE(mac.waitUntil([&] {
        if (!logTool.isStreaming())
            pass(1s);
        return engine->sensorsWorking() == false;
    }));
    // Silence alone would take more than 30 minutes, as the next test shows.
    EXPECT_LT(now(), morning + 30min);
    EXPECT_EQ(sessions().at(0).ended, now());
}

TEST_F(SensorWatcher, AStreamThatFallsSilentIsRestartedAndThenGivenUpUntilItSpeaks)
{
    start();
    announce({camera});
    skip(10min);
    pass(1min);
    waitForStreams(2);
    skip(19min);
    waitForStreams(3);
    EXPECT_EQ(engine->sensorsWorking(), true);
    // Silence counts as a working stream for ten minutes. The 20 minutes of restarts after that do
    // not move the last read on.
    EXPECT_EQ(engine->lastRead(Source::sensors), morning + 10min);

    pass(1min);
    EXPECT_EQ(engine->sensorsWorking(), false);
    EXPECT_EQ(sessions().at(0).ended, now());

    announce({mic});
    EXPECT_EQ(engine->sensorsWorking(), true);
    // The third stream spoke again by itself, without a fourth start.
    EXPECT_THAT(logTool.starts("stream"), SizeIs(3));
}

} // namespace

} // namespace halvorin::testing
