/*
 * Follows permission grants from the privacy databases of a simulated Mac through the engine into
 * stored grants, alerts, app events and posted notifications. Most tests change the databases and
 * let time pass in steps of 10 seconds, one reading each; a few hand a reading or an error
 * straight to recordPermissions. The engine compares a reading with what is stored: the first one
 * is baseline, later additions alert, and a grant has to be missing from two readings before it
 * counts as revoked. Failures to read or to save must neither lose grants nor turn old ones into
 * news.
 */
#include "EngineFixture.h"

namespace halvorin::testing {

namespace {

using enum TCCService;

class PermissionWatcher : public EngineFixture {
protected:
    std::vector<PermissionRecord> grants() const { return history.read(AppDatabase::activePermissions); }

    // The index makes every client distinct, so the count is also the number of new grants that
    // the next reading finds.
    void grantToMany(int count, const QString& family)
    {
        for (int i = 0; i < count; ++i)
            privacy.grant(family + QString::number(i), allFiles);
    }
};

TEST_F(PermissionWatcher, ANewGrantAlertsOnce)
{
    start();
    privacy.grant(notes.bundleID, allFiles);
    pass(10s);
    // The dedupe key is made of type, client, service and target. Full disk access has no target,
    // so the key ends in a bare bar.
    const AlertRecord expected{
        .id = 1,
        .type = "permission",
        .dedupeKey = "permission|com.acme.notes|kTCCServiceSystemPolicyAllFiles|",
        .bundleID = MacText(notes.bundleID),
        .appName = "Notes",
        .title = "Notes got Full Disk Access",
        .body = "It can now read your Mail, Messages and Safari history.",
        .detail = "can now read your Mail, Messages and Safari history.",
        .settingsURL = "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles",
        .created = now(),
        .state = "new",
    };
    EXPECT_THAT(
        grants(), ElementsAre(PermissionRecord{MacText(notes.bundleID), rawValue(allFiles), "", "Notes", now()}));

    // Neither further readings nor a second start may raise the alert again, because the grant is
    // stored by then.
    pass(1min);
    start();
    EXPECT_THAT(alerts(), ElementsAre(expected));
    EXPECT_THAT(postedIdentifiers(), ElementsAre("alert-1"));
    EXPECT_THAT(
        events(notes.bundleID), ElementsAre("First seen", "Can now read your Mail, Messages and Safari history"));
    EXPECT_EQ(history.read(AppDatabase::app, MacText(notes.bundleID))->path, MacText(notes.path()));
}

// The last identifier is 9 + 4 × 750 = 3,009 characters long and stands for the case in which the
// stored form is shortened but the app must still be found by it.
TEST_F(PermissionWatcher, AnAppIsAlertedByANameThatShows)
{
    // A name that shows nothing is missing, and the file name stands for it; an identifier too long to keep whole
    // still finds its app.
    const std::pair<TestApp, QString> cases[] = {
        {{"com.acme.filler", "Filler", "/Applications", {{"CFBundleName", "\u3164"}}}, "Filler"},
        {{"com.acme.braille", "Braille", "/Applications", {{"CFBundleName", "\u2800\u2800\u2800"}}}, "Braille"},
        {{"com.acme.joiner", "Joiner", "/Applications", {{"CFBundleDisplayName", "\u200B\u2060"}}}, "Joiner"},
        {{"com.acme." + QString("Xxxx").repeated(750), "IdLong"}, "IdLong"},
    };
    for (const auto& [app, name] : cases)
        mac.install(app);
    start();
    for (const auto& [app, name] : cases)
        privacy.grant(app.bundleID, screenCapture);
    pass(1min);
    QStringList names;
    for (const AlertRecord& alert : alerts())
        names.append(raw(alert.appName));
    EXPECT_THAT(names, UnorderedElementsAre("Filler", "Braille", "Joiner", "IdLong"));
}

TEST_F(PermissionWatcher, AGrantToAnAIAppIsAnAgentAlert)
{
    mac.install(pilot);
    mac.install({"com.apple.finder", "Finder", "/System/Library/CoreServices"});
    start();
    // Both apps get the same right over the same target. The AI app alone raises an alert; for
    // Notes the grant is kept as an event.
    privacy.grant(pilot.bundleID, appleEvents, "com.apple.finder");
    privacy.grant(notes.bundleID, appleEvents, "com.apple.finder");
    pass(1min);
    EXPECT_THAT(alertKeys(), ElementsAre("agent|ai.acme.pilot|kTCCServiceAppleEvents|com.apple.finder"));
    EXPECT_THAT(alertTexts(),
        ElementsAre("An AI agent got control of Finder", "Pilot can now open, move and delete your files.",
            "can now open, move and delete your files."));
    EXPECT_THAT(events(notes.bundleID), ElementsAre("First seen", "Got control of Finder"));
}

TEST_F(PermissionWatcher, TheFirstReadingAndABurstAreRecordedQuietly)
{
    grantToMany(3, "com.old.app");
    start();
    EXPECT_THAT(mac.log.lines(), IsEmpty());
    // Eleven grants in one reading are taken for a burst and stored as baseline like the first
    // three, which makes 14 in all. The ten granted afterwards each alert, so the line runs
    // between ten and eleven.
    grantToMany(11, "com.burst.app");
    pass(10s);
    EXPECT_THAT(pluck(grants(), &PermissionRecord::baseline), ElementsAreArray(std::vector(14, true)));
    EXPECT_THAT(alerts(), IsEmpty());
    EXPECT_EQ(history.read(AppDatabase::appCount), 0);
    EXPECT_THAT(mac.log.lines(), ElementsAre("Recorded 11 grants quietly: too many at once to be new"));

    grantToMany(10, "com.new.app");
    pass(10s);
    EXPECT_THAT(alerts(), SizeIs(10));
}

TEST_F(PermissionWatcher, AGrantInBothDatabasesCountsOnceAndAToolGetsNoAppRow)
{
    start();
    const TCCGrant grant{.client = "/opt/tool", .clientIsPath = true, .service = camera, .granted = true};
    // The same grant twice in one reading stands for a client listed in both databases. It must
    // leave one event, and a client known by its path gets an event but no app row.
    engine->recordPermissions(std::vector{grant, grant}, now());
    EXPECT_THAT(events("/opt/tool"), ElementsAre("Got Camera"));
    EXPECT_EQ(history.read(AppDatabase::appCount), 0);
}

TEST_F(PermissionWatcher, AMutedTypeIsStoredButNotPosted)
{
    // Muting stops the notification and nothing else: the alert is still stored, marked as muted,
    // and the event is still written.
    preferences.setAlertEnabled(false, AlertType::permission);
    start();
    privacy.grant(notes.bundleID, screenCapture);
    pass(10s);
    EXPECT_THAT(pluck(alerts(), &AlertRecord::state), ElementsAre("muted"));
    EXPECT_THAT(events(notes.bundleID), Contains("Can now record your screen"));
    EXPECT_THAT(mac.notifications.posted, IsEmpty());
}

TEST_F(PermissionWatcher, AGrantMissingTwiceIsRevokedAndItsReturnReopensItsAlert)
{
    start();
    privacy.grant(notes.bundleID, screenCapture);
    pass(10s);
    // Each round withdraws the grant in another way, by deleting its entry or by denying it, and
    // lets a single reading miss it. The grant that opens the second round is seen again, which
    // starts the count of misses afresh, so the grant is still held when the loop ends.
    for (const auto withdraw : {&PrivacyDatabases::forget, &PrivacyDatabases::revoke}) {
        privacy.grant(notes.bundleID, screenCapture);
        pass(10s);
        (privacy.*withdraw)(notes.bundleID, screenCapture, {});
        pass(10s);
        EXPECT_THAT(grants(), SizeIs(1));
    }
    changes = 0;
    // The second miss in a row, which makes the revocation final.
    pass(10s);
    EXPECT_EQ(changes, 2) << "the revocation and a heartbeat";
    EXPECT_THAT(grants(), IsEmpty());
    EXPECT_EQ(alerts().at(0).resolvedAt, now());
    EXPECT_THAT(mac.notifications.delivered, IsEmpty());

    // The grant begins a new life with a new firstSeen, while its old alert is reopened instead of
    // a second one being raised or posted.
    privacy.grant(notes.bundleID, screenCapture);
    pass(10s);
    EXPECT_EQ(grants().at(0).firstSeen, now());
    EXPECT_THAT(pluck(alerts(), &AlertRecord::state), ElementsAre("reviewed"));
    EXPECT_EQ(alerts().at(0).resolvedAt, std::nullopt);
    EXPECT_THAT(postedIdentifiers(), SizeIs(1));
    EXPECT_THAT(events(notes.bundleID),
        ElementsAre("First seen", "Can now record your screen", "Lost Screen Recording", "Got Screen Recording again"));
}

TEST_F(PermissionWatcher, RevokingOneTargetLeavesATargetWithALongerNameAlone)
{
    start();
    privacy.grant(pilot.bundleID, appleEvents, "com.acme.browser");
    pass(10s);
    privacy.grant(pilot.bundleID, appleEvents, "com.acme.browser.beta");
    // The revoked target is a prefix of the one just granted, so matching alerts by the beginning
    // of their key would resolve both. Twenty seconds give the two readings that a revocation
    // needs.
    privacy.revoke(pilot.bundleID, appleEvents, "com.acme.browser");
    pass(20s);
    EXPECT_THAT(pluck(alerts(), &AlertRecord::state), ElementsAre("reviewed", "new"));

    privacy.revoke(pilot.bundleID, appleEvents, "com.acme.browser.beta");
    pass(20s);
    const Date revoked = now();
    // The same confusion could arise on the way back: only the alert of the shorter target may
    // reopen, and the other keeps the date of its revocation.
    privacy.grant(pilot.bundleID, appleEvents, "com.acme.browser");
    pass(10s);
    EXPECT_THAT(pluck(alerts(), &AlertRecord::resolvedAt), ElementsAre(std::nullopt, revoked));
}

TEST_F(PermissionWatcher, WithoutAFirstReadingThereIsAnErrorAtOnceAndNoBaseline)
{
    privacy.grant(notes.bundleID, allFiles);
    // move returns an error code, which is false on success.
    ASSERT_FALSE(mac.files.move(PrivacyDatabases::systemPath, "/aside"));
    start();
    EXPECT_EQ(engine->permissionsError(), TCCError::missing);
    EXPECT_EQ(engine->lastRead(Source::permissions), std::nullopt);
    EXPECT_THAT(coveredToday(), Not(Contains("permissions")));

    ASSERT_FALSE(mac.files.move("/aside", PrivacyDatabases::systemPath));
    // The first reading that succeeds is the baseline, however long after the start it comes, so
    // the old grant to Notes is no news.
    pass(10s);
    EXPECT_EQ(engine->permissionsError(), std::nullopt);
    EXPECT_THAT(pluck(grants(), &PermissionRecord::baseline), ElementsAre(true));
}

TEST_F(PermissionWatcher, ALaterFailureShowsWhenItPersists)
{
    start();
    // The number is the failure in a row at which the error appears: three for those that may pass
    // by themselves, one for an unsupported schema.
    const std::pair<TCCError, int> cases[] = {
        {TCCError::unreadable, 3}, {TCCError::missing, 3}, {TCCError::failed, 3}, {TCCError::unsupportedSchema, 1}};
    for (const auto& [error, shownAt] : cases) {
        changes = 0;
        // The fourth failure comes after the error is shown in every case, and the count of
        // changes below proves that it is not announced again.
        for (int failures = 1; failures <= 4; ++failures) {
            engine->recordPermissions(error, now());
            EXPECT_EQ(engine->permissionsError(), failures >= shownAt ? std::optional(error) : std::nullopt);
        }
        // An empty reading is still a success. It clears the error and the count of failures, so
        // the next case starts from none.
        engine->recordPermissions(std::vector<TCCGrant>(), now());
        EXPECT_EQ(changes, 2) << "shown once and cleared once";
    }
}

TEST_F(PermissionWatcher, GrantsThatPileUpWhileTheDiskIsFullAreNoBurst)
{
    start();
    setDiskFull(true);
    // Six grants arrive in each of two readings, neither of them a burst. All twelve are saved
    // together once the disk has room, which is more than the ten that may be new at once, so they
    // must be judged by the reading that found them.
    for (const auto* family : {"com.first.app", "com.second.app"}) {
        grantToMany(6, family);
        pass(10s);
    }
    setDiskFull(false);
    pass(10s);
    EXPECT_THAT(alerts(), SizeIs(12));
}

TEST_F(PermissionWatcher, ABaselineThatCouldNotBeSavedIsTakenAgain)
{
    privacy.grant(notes.bundleID, allFiles);
    // The reading itself works here and only its saving fails. The baseline must then stay open,
    // or the next reading would report the old grant as new.
    setTableBroken("permissions", true);
    start();
    setTableBroken("permissions", false);
    pass(10s);
    EXPECT_THAT(pluck(grants(), &PermissionRecord::baseline), ElementsAre(true));
}

} // namespace

} // namespace halvorin::testing
