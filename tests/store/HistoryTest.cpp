/*
 * Exercises what the history stores, lists, prunes and erases, on a database opened afresh for
 * each test. Operations are mostly AppDatabase functions handed to history.write or history.read,
 * which supply the connection. The fixture's helpers write alerts, sessions and permissions with
 * fixed filler, and read back either records or the raw text of columns. Times are offsets from
 * one fixed noon, so that the edges of a span can be hit to the millisecond.
 */
#include "store/AppDatabase.h"
#include "store/Tables.h"
#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {

namespace {

const Date noon = utc("2026-03-02 12:00");

class History : public ::testing::Test {
protected:
    // The type is the part of the key before the first bar, so "mic|1" raises a mic alert and a
    // plain "mic" does too; an unknown type throws. The result is empty when the key has alerted
    // before. The word "secret" in the texts is what the erase test later searches the files for.
    std::optional<AlertRecord> raise(const QString& key, Date at = noon, AlertState state = AlertState::new_)
    {
        const AlertType type = fromRawValue<AlertType>(key.section('|', 0, 0)).value();
        const AlertDraft draft{
            type, MacText(key), "com.a", "Secret App", "Secret title", "Secret body", "secret detail."};
        return history.write(AppDatabase::insertAlert, draft, at, state);
    }

    // Ending goes through endSession, which picks the latest open session of the app and sensor,
    // so the order of calls matters when several are open.
    void use(const QString& app, Date started, std::optional<Date> ended, Sensor sensor = Sensor::camera)
    {
        history.write(AppDatabase::startSession, Attribution{sensor, MacText(app), MacText(app)}, started, false);
        if (ended)
            history.write(AppDatabase::endSession, Attribution{sensor, MacText(app), MacText(app)}, *ended);
    }

    // The service is fixed to "service" and the target is empty; a later markPermissionRevoked
    // must name the same two to find the row.
    void grant(const QString& client, Date firstSeen, std::optional<Date> revokedAt = {}, bool baseline = false)
    {
        history.write(AppDatabase::savePermission,
            PermissionRecord{MacText(client), "service", "", MacText(client), firstSeen, baseline, revokedAt});
    }

    // For damage and rows that are easier to write as plain SQL.
    void run(const char* sql)
    {
        history.write([&](Connection& db) { db.executeScript(sql); });
    }

    // Reads columns as text without decoding a record, so it shows what is really in the table.
    std::vector<QString> texts(std::string_view sql) const
    {
        return history.read([&](const Connection& db) { return db.fetchValues<QString>(sql); });
    }

    std::vector<MacText> listed(const AppDatabase::AlertFilter& filter = {}) const
    {
        return pluck(history.read(AppDatabase::alerts, filter), &AlertRecord::dedupeKey);
    }

    // The history is opened on these files, so mac must be declared first.
    TestMac mac;
    AppDatabase history{AppDatabase::openWriter(mac.files)};
};

} // namespace

TEST_F(History, StoresDatesAsSortableTextAndHostileTextAsItIs)
{
    // A leading byte order mark, a quote that would end an SQL literal, a character outside the
    // 16-bit range, and a null with a letter after it, which would be lost if the text were cut
    // there.
    const QString name = QChar(0xFEFF) + QString("x'); DROP TABLE apps; -- 😀") + QChar(0) + "z";
    history.write(AppDatabase::noteApp, "com.a", MacText(name), std::nullopt, true, noon + 250ms);
    // A fixed width down to the milliseconds makes the order of the text the order of time.
    EXPECT_THAT(
        texts("SELECT typeof(firstSeen) || ' ' || firstSeen FROM apps"), ElementsAre("text 2026-03-02 12:00:00.250"));
    EXPECT_EQ(history.read(AppDatabase::app, "com.a")->name, MacText(name));
}

TEST_F(History, AnUndecodableRowFailsItsReadOnly)
{
    // Dropping the column comes last, since it changes the table for whatever follows.
    for (const char* damage : {"UPDATE permissions SET baseline = 'yes'", "UPDATE permissions SET revokedAt = 'soon'",
             "ALTER TABLE permissions DROP COLUMN appName"}) {
        grant("com.a", noon);
        run(damage);
        EXPECT_THROW(history.read(AppDatabase::permissionChanges, noon, noon + 1h), DatabaseError) << damage;
    }
    // A read of another table still works on the same history after the three failures.
    EXPECT_EQ(history.read(AppDatabase::appCount), 0);
}

TEST_F(History, ARowIsInsertedUnderANewIdAndUpdatedOnlyWhereItIs)
{
    // The 42 is ignored on insertion: the two copies get 1 and 2, and the returned record carries
    // the new id.
    const SensorSession session{.id = 42, .bundleID = "a", .appName = "A", .sensor = "camera", .started = noon};
    const auto first = history.write(Rows::insert<SensorSession>, session);
    const auto second = history.write(Rows::insert<SensorSession>, session);
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(second.id, 2);

    // No row has the id 42, so the update throws instead of adding one. With the id 1 it changes
    // the first row and leaves the second open.
    SensorSession unstored = first;
    unstored.id = 42;
    unstored.ended = noon + 1h;
    EXPECT_THROW(history.write(Rows::update<SensorSession>, unstored), DatabaseError);
    unstored.id = first.id;
    history.write(Rows::update<SensorSession>, unstored);
    EXPECT_THAT(history.read(AppDatabase::sessions, noon, noon + 1s), ElementsAre(unstored, second));

    const AlertRecord alert{.type = "mic", .dedupeKey = "mic|a", .title = "T", .created = noon, .state = "new"};
    history.write(Rows::insert<AlertRecord>, alert);
    // The same key a second time is refused by a plain insert, unlike insertAlert, which reports
    // it by an empty result.
    EXPECT_THROW(history.write(Rows::insert<AlertRecord>, alert), DatabaseError);
    EXPECT_THAT(texts("SELECT dedupeKey FROM alerts"), ElementsAre("mic|a"));
}

TEST_F(History, TheFirstRunIsStoredOnceUnlessItIsUnreadable)
{
    // This is the form that date columns use, but this value is kept in ISO form, so it counts as
    // unreadable and is replaced. The second call, an hour later, gets the stored noon back.
    history.write(AppDatabase::setMetaValue, "first_run_at", "2020-01-01 00:00:00.000");
    EXPECT_EQ(history.firstRunDate(noon), noon);
    EXPECT_EQ(history.firstRunDate(noon + 1h), noon);
    EXPECT_EQ(history.read(AppDatabase::metaValue, "first_run_at"), "2026-03-02T12:00:00Z");
}

TEST_F(History, SilencedRemoteAppsAreListedByName)
{
    // In a LIKE pattern an underscore stands for any character, so a key such as this would slip
    // into a list picked by an unescaped pattern.
    history.write(AppDatabase::setMetaValue, "quiet_remoteX", "Not one of them");
    for (const auto& [id, name] : {std::pair("com.a", "Beta"), {"com.b", "Alpha"}, {"com.c", "Gone"}})
        history.write(AppDatabase::setRemoteQuiet, true, MacText(QString(id)), MacText(QString(name)));
    history.write(AppDatabase::setRemoteQuiet, false, "com.c", "");

    using Entry = QuietRemote;
    EXPECT_THAT(
        history.read(AppDatabase::quietRemoteEntries), ElementsAre(Entry{"com.b", "Alpha"}, Entry{"com.a", "Beta"}));
    EXPECT_TRUE(history.isRemoteQuiet("com.a"));
    EXPECT_FALSE(history.isRemoteQuiet("com.c"));
}

TEST_F(History, NotingAnAppAgainOnlyAddsToWhatIsKnown)
{
    // Without a name the bundle ID stands in for it.
    history.write(AppDatabase::noteApp, "com.a", "", std::nullopt, false, noon);
    EXPECT_EQ(history.read(AppDatabase::app, "com.a"), (AppRecord{"com.a", "com.a", std::nullopt, noon}));

    history.write(AppDatabase::noteApp, "com.a", "adobe", "/A.app", true, noon + 1h);
    // A name equal to the ID and an absent path say nothing new, so "adobe" and "/A.app" stay. The
    // last date stays at noon + 1h too, as this call passes false.
    history.write(AppDatabase::noteApp, "com.a", "com.a", std::nullopt, false, noon + 2h);
    EXPECT_EQ(history.read(AppDatabase::app, "com.a"), (AppRecord{"com.a", "adobe", "/A.app", noon, noon + 1h}));
    EXPECT_THAT(pluck(history.read(AppDatabase::eventsOfApp, "com.a", 9), &AppEvent::text), ElementsAre("First seen"));

    // Compared by bytes, "adobe" would follow "Finder" and "Éclair" would come last; the list is
    // expected to ignore case and accents.
    for (const char* name : {"Finder", "Éclair", "Acrobat"})
        history.write(AppDatabase::noteApp, MacText(QString(name)), MacText(QString(name)), std::nullopt, false, noon);
    EXPECT_THAT(pluck(history.read(AppDatabase::allApps), &AppRecord::name),
        ElementsAre("Acrobat", "adobe", "Éclair", "Finder"));
}

TEST_F(History, PermissionChangesAreThoseGainedOrRevokedInTheSpan)
{
    // The span includes its start and excludes its end. A baseline permission is no gain, even
    // when first seen inside the span, but its revocation there is a change.
    grant("at the start", noon);
    grant("at the end", noon + 1h);
    grant("baseline", noon, {}, true);
    grant("revoked", noon - 24h, {}, true);
    history.write(AppDatabase::markPermissionRevoked, noon + 1min, "revoked", "service", "");

    EXPECT_THAT(pluck(history.read(AppDatabase::permissionChanges, noon, noon + 1h), &PermissionRecord::client),
        UnorderedElementsAre("at the start", "revoked"));
    EXPECT_THAT(history.read(AppDatabase::permissionsOfClient, "revoked"), IsEmpty());
    // Granting a revoked permission again starts it afresh: the new first date replaces the old
    // one, and neither the baseline mark nor the revocation remains.
    grant("revoked", noon + 2h);
    EXPECT_THAT(history.read(AppDatabase::permissionsOfClient, "revoked"),
        ElementsAre(PermissionRecord{"revoked", "service", "", "revoked", noon + 2h}));
}

TEST_F(History, AnAppsBusiestHostIsJudgedWithinTheSpan)
{
    // Between 12:00 and 14:00 h1 has 7 and h2 has 4 + 5 = 9, so h2 wins. The 99 falls exactly on
    // the end and is left out; counted, it would make h1 the busiest with 106.
    run(R"(INSERT INTO netCounts VALUES ('a', 'h1', '2026-03-02 12:00:00.000', 7), ('a', 'h2', '2026-03-02 13:00:00.000', 5),
        ('a', 'h2', '2026-03-02 12:00:00.000', 4), ('a', 'h1', '2026-03-02 14:00:00.000', 99))");
    EXPECT_EQ(history.read(AppDatabase::netTotals, noon, noon + 2h), (QHash<MacText, QString>{{"a", "h2"}}));
    EXPECT_THAT(pluck(history.read(AppDatabase::netCounts, "a", "h2", noon, noon + 2h), &AppDatabase::NetCount::count),
        ElementsAre(4, 5));
}

TEST_F(History, AKeyAlertsOnce)
{
    const auto first = raise("keyboard|com.a");
    ASSERT_TRUE(first);
    EXPECT_EQ(history.read(AppDatabase::alert, *first->id), first);
    EXPECT_EQ(raise("keyboard|com.a", noon + 1h), std::nullopt);
    // The refused second raise adds no event. The event's text is the draft's detail with a
    // capital first letter and without the full stop.
    EXPECT_THAT(history.read(AppDatabase::eventsOfApp, "com.a", 9),
        ElementsAre(AppEvent{1, "com.a", noon, "Secret detail", true}));
}

TEST_F(History, AlertsAreListedNewestFirstWithinTheFilter)
{
    raise("mic|1", noon, AlertState::fine);
    raise("mic|2", noon + 1h);
    raise("mic|3", noon + 2h);
    EXPECT_THAT(listed(), ElementsAre("mic|3", "mic|2", "mic|1"));
    // The third alert lies exactly on the end of the span, which is excluded.
    EXPECT_THAT(listed({.from = noon, .to = noon + 2h}), ElementsAre("mic|2", "mic|1"));
    EXPECT_THAT(listed({.state = AlertState::fine}), ElementsAre("mic|1"));
}

TEST_F(History, ResolvingReviewsOnlyTheNewAlertsOfItsSubject)
{
    // The percent sign tells a literal prefix from a pattern: as a LIKE wildcard it would also
    // match "%b" and so resolve the third alert.
    const AlertID open = *raise("startup|/é%|😀")->id;
    const AlertID fine = *raise("startup|/é%|y", noon, AlertState::fine)->id;
    const AlertID other = *raise("startup|/é%b|x")->id;
    const auto stateOf = [&](AlertID id) {
        const auto alert = history.read(AppDatabase::alert, id);
        return alert->state + (alert->resolvedAt ? " resolved" : "");
    };

    // This call wants the whole key, and no alert has the bare prefix as its key.
    EXPECT_THAT(history.write(AppDatabase::resolveAlertWithKey, "startup|/é%|", noon), IsEmpty());
    // Both alerts get the date, but only the new one becomes reviewed, and only its id is
    // returned.
    EXPECT_THAT(history.write(AppDatabase::resolveAlerts, "startup|/é%|", noon), ElementsAre(open));
    EXPECT_THAT(
        pluck(std::array{open, fine, other}, stateOf), ElementsAre("reviewed resolved", "fine resolved", "new"));

    // An empty prefix covers every key, and no date takes the resolution back. The states stay as
    // they are, so the third alert is still new.
    EXPECT_THAT(history.write(AppDatabase::resolveAlerts, "", std::nullopt), IsEmpty());
    EXPECT_THAT(pluck(std::array{open, fine, other}, stateOf), ElementsAre("reviewed", "fine", "new"));

    // The length of a prefix is counted in characters, not in UTF-16 units.
    raise("startup|/😀|x");
    // The emoji is one character but two units, which gives this prefix 11 characters and 12
    // units. A cut of the key after 12 characters would include the x and miss the match.
    EXPECT_TRUE(history.read(AppDatabase::hasAlertWithPrefix, "startup|/😀|"));
    EXPECT_FALSE(history.read(AppDatabase::hasAlertWithPrefix, "startup|/😀|y"));
}

TEST_F(History, EndingClosesTheLatestOpenSessionOfThatAppAndSensor)
{
    use("a", noon, {});
    use("a", noon + 2h, {}, Sensor::mic);
    // Its end must go to the session begun at noon + 1h, not to the older camera session or the
    // mic session that began later.
    use("a", noon + 1h, noon + 3h);
    EXPECT_EQ(history.write(AppDatabase::endSession, Attribution{Sensor::screen, "a", "a"}, noon), std::nullopt);

    // The session from noon ends at noon + 90min. The mic session began only at noon + 2h, so it
    // ends at its own start rather than before it.
    history.write(AppDatabase::closeOpenSessions, noon + 90min);
    EXPECT_THAT(pluck(history.read(AppDatabase::sessionsOfApp, "a", noon, noon + 24h), &SensorSession::ended),
        ElementsAre(noon + 2h, noon + 3h, noon + 90min));
}

TEST_F(History, SessionsAreThoseThatTouchTheSpan)
{
    // An end exactly at the start of the span still touches it, and one a millisecond earlier does
    // not. A session without an end counts as running on.
    use("ends at the start", noon - 1h, noon);
    use("still open", noon - 2h, {});
    use("ends before", noon - 1h, noon - 1ms);
    use("starts at the end", noon + 1h, {});
    EXPECT_THAT(pluck(history.read(AppDatabase::sessions, noon, noon + 1h), &SensorSession::bundleID),
        ElementsAre("still open", "ends at the start"));
}

TEST_F(History, PruningForgetsWhatEndedBeforeTheCutoff)
{
    // This is midnight of 2 March in Berlin, so the coverage of 1 March goes. By the UTC date the
    // cutoff would still lie on 1 March.
    const Date cutoff = utc("2026-03-01 23:00");
    const Date before = cutoff - 1ms;
    // What counts is the end, not the start: ending exactly at the cutoff is enough to stay, and
    // what has not ended stays regardless of age.
    use("kept", before, cutoff);
    use("open", before, {});
    use("gone", before, before);
    grant("active", before);
    grant("kept", before, cutoff);
    grant("gone", before, before);
    history.write(AppDatabase::saveLoginItem, LoginItemRecord{.path = "/gone", .removedAt = before});
    for (const char* day : {"2026-03-01", "2026-03-02", "2026-03-02"})
        history.write(AppDatabase::markCoverage, day, "sensors");
    raise("mic|unanswered", before);
    raise("mic|kept", cutoff, AlertState::fine);
    raise("mic|blanked", before, AlertState::muted);

    history.write(AppDatabase::prune, cutoff, Calendar(QTimeZone("Europe/Berlin")));

    EXPECT_THAT(texts("SELECT bundleID FROM sensorSessions"), UnorderedElementsAre("kept", "open"));
    EXPECT_THAT(texts("SELECT client FROM permissions"), UnorderedElementsAre("active", "kept"));
    EXPECT_THAT(history.read(AppDatabase::allLoginItems), IsEmpty());
    EXPECT_THAT(history.read(AppDatabase::eventsOfApp, "com.a", 9), SizeIs(1));
    EXPECT_THAT(
        history.read(AppDatabase::coverage, QStringList{"2026-03-01", "2026-03-02"}).keys(), ElementsAre("2026-03-02"));
    // An old alert that is still new is kept until it is answered.
    EXPECT_THAT(listed(), ElementsAre("mic|kept", "mic|unanswered"));
    // The muted alert is gone from the list, but its key is still known and cannot alert again.
    // Its text cannot be filled in again either.
    EXPECT_EQ(raise("mic|blanked"), std::nullopt);
    EXPECT_EQ(history.write(AppDatabase::updateAlertText, "body", "detail", "mic|blanked"), std::nullopt);
}

TEST_F(History, ErasingKeepsWhatIsKnownSoThatNothingAlertsAgain)
{
    history.firstRunDate(noon);
    history.setBaseline("tcc", noon);
    history.write(AppDatabase::setRemoteQuiet, true, "com.a", "A");
    history.write(AppDatabase::noteApp, "com.a", "A", std::nullopt, true, noon);
    history.write(AppDatabase::markCoverage, "2026-03-02", "sensors");
    use("a", noon, {});
    grant("active", noon);
    grant("revoked", noon, noon);
    // Each key is just the type, which gives one alert of every kind.
    for (const AlertType type : allCases<AlertType>)
        raise(rawValue(type));

    history.eraseHistory(noon + 1h);

    EXPECT_THAT(texts("SELECT key FROM meta"), UnorderedElementsAre("first_run_at", "baseline_tcc", "erased_at"));
    EXPECT_EQ(history.read(AppDatabase::erasedAt), noon + 1h);
    // The app stays known by name and first date, but its last date, which noteApp set above, is
    // gone.
    EXPECT_THAT(history.read(AppDatabase::allApps), ElementsAre(AppRecord{"com.a", "A", std::nullopt, noon}));
    EXPECT_THAT(texts("SELECT client FROM permissions"), ElementsAre("active"));
    EXPECT_THAT(texts("SELECT id FROM sensorSessions UNION SELECT id FROM appEvents UNION SELECT day FROM coverage"),
        IsEmpty());
    // These five kinds stay as blank rows, dated to the epoch and marked fine, so that their keys
    // still block a repeat. They are not listed, and a mic alert may be raised anew.
    EXPECT_THAT(texts("SELECT dedupeKey FROM alerts WHERE state = 'fine' AND created = '1970-01-01 00:00:00.000'"),
        UnorderedElementsAre("permission", "agent", "keyboard", "network", "startup"));
    EXPECT_THAT(listed(), IsEmpty());
    EXPECT_TRUE(raise("mic"));
}

TEST_F(History, ErasedTextLeavesTheFilesAndTheyShrink)
{
    // Half of the alerts are of a kind that erasing removes and half of one that it only blanks,
    // so both ways must clear the text.
    for (int i = 0; i < 300; ++i)
        raise((i % 2 ? "mic|" : "permission|") + QString::number(i));
    ASSERT_THAT(listed(), SizeIs(300));
    const QString file = *AppDatabase::directory(mac.files) + "/halvorin.sqlite";
    // The log is searched as well, since SQLite leaves recent pages there until a checkpoint.
    const auto holdsSecret = [&] { return (mac.bytes(file) + mac.bytes(file + "-wal")).toLower().contains("secret"); };
    const qint64 sizeBefore = AppDatabase::fileSize(mac.files);
    // Without this, finding nothing after the erase would prove nothing.
    ASSERT_TRUE(holdsSecret());

    // A reader keeps the old pages alive, so this erase must not pass for a success.
    history.read([&](const Connection& db) {
        // SQLite takes a reader's snapshot at its first query, so a read is needed before the
        // erase.
        AppDatabase::appCount(db);
        EXPECT_THROW(history.eraseHistory(noon), DatabaseError);
    });

    history.eraseHistory(noon);
    EXPECT_FALSE(holdsSecret());
    EXPECT_LT(AppDatabase::fileSize(mac.files), sizeBefore / 4);
}

} // namespace halvorin::testing
