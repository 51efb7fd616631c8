/*
 * Reads privacy databases of a test Mac, from ordinary rows to schemas, pipes and locks that could
 * stall a reader. Tests either fill the system's and the user's database through PrivacyDatabases
 * and read both with readAll, or give a script to readMadeBy, which builds one database at a path
 * of its own. A reading compares equal to a list of grants or to a TCCError, so one assertion
 * settles which of the two came back.
 */
#include "readers/TCCReader.h"

#include "readers/Unprivileged.h"
#include "support/PrivacyDatabases.h"
#include "support/Testing.h"

namespace halvorin::testing {

namespace {

using enum TCCService;
using Grants = std::vector<TCCGrant>;

class PrivacyReader : public ::testing::Test {
protected:
    TCCReading readAll() { return TCCReader::readAll(mac.files); }

    // The file is emptied first, and SQLite takes an empty file for a database without tables, so
    // a loop can run one script after another.
    TCCReading readMadeBy(const QByteArray& script)
    {
        mac.write("/odd.db", {});
        databases.open("/odd.db")->executeScript(script);
        return TCCReader::read("/odd.db", mac.files);
    }

    const QString systemPath = PrivacyDatabases::systemPath;
    const QString userPath = PrivacyDatabases::userPath;
    // Has no column for a target or a date, so grants read from it carry neither.
    const QByteArray plainTable = "CREATE TABLE access (service, client, client_type, auth_value);";
    TestMac mac;
    // Built from mac, so it must be declared after it.
    PrivacyDatabases databases{mac};
};

} // namespace

TEST_F(PrivacyReader, ReturnsTheSystemsRowsAndThenTheUsersWithoutTouchingEither)
{
    databases.grant("com.a", appleEvents, "com.apple.finder");
    databases.grant("com.b", appleEvents);
    databases.revoke("com.c", camera, "not a target");
    databases.grant("/opt/tool", allFiles);
    // Taken after the last grant, so that a later difference can only come from the reading.
    const auto revision = mac.files.info(userPath)->revision;

    const Date now = mac.time.now();
    // The system's row comes first although it was granted last. The target given for the camera
    // is dropped, while the one for Apple events is kept, and the revoked row is listed as not
    // allowed.
    EXPECT_EQ(readAll(),
        (Grants{{"/opt/tool", true, allFiles, "", true, now},
            {"com.a", false, appleEvents, "com.apple.finder", true, now}, {"com.b", false, appleEvents, "", true, now},
            {"com.c", false, camera, "", false, now}}));
    EXPECT_EQ(mac.files.info(userPath)->revision, revision);
}

TEST_F(PrivacyReader, ReadsAnOlderTableAndPassesOverRowsThatNameNothingWatched)
{
    // Six rows go in and three come out: Photos is not watched, and an empty or NULL client names
    // nobody. A value of 3 reads as allowed, while 1 and NULL leave the grant at its default.
    EXPECT_EQ(readMadeBy(plainTable + R"(INSERT INTO access VALUES
            ('kTCCServiceAppleEvents', 'limited', NULL, 3), ('kTCCServiceCamera', 'asked', 2, 1),
            ('kTCCServicePhotos', 'other', 0, 2), ('kTCCServiceCamera', '', 0, 2), ('kTCCServiceCamera', NULL, 0, 2),
            ('kTCCServiceMicrophone', 'undecided', 0, NULL))"),
        (Grants{
            {"limited", false, appleEvents, "", true}, {"asked", false, camera}, {"undecided", false, microphone}}));
}

TEST_F(PrivacyReader, OneUnreadableDatabaseFailsTheReadingAndTheSystemsErrorWins)
{
    databases.grant("com.a", allFiles);
    mac.files.remove(userPath);
    EXPECT_EQ(readAll(), TCCError::missing);

    // The user's database is still gone here, so getting unreadable and not missing shows whose
    // error wins.
    mac.files.setMode(systemPath, 0);
    {
        const Unprivileged unprivileged(mac);
        EXPECT_EQ(readAll(), TCCError::unreadable);
    }

    mac.files.remove(systemPath);
    mac.write(systemPath, QByteArray(4096, 'x'));
    EXPECT_EQ(readAll(), TCCError::failed);
}

TEST_F(PrivacyReader, AHostileSchemaOrContentIsAnErrorAndNeverAHang)
{
    const QByteArray endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";
    const QByteArray endlessRows = endless + "SELECT 'x' service, i client, 0 client_type, 2 auth_value FROM n;";
    // LIMIT is what ends the endless counting, so this makes a real table of exactly that many
    // rows.
    const auto filled = [&](const char* service, const char* count) -> QByteArray {
        return plainTable + endless + "INSERT INTO access SELECT " + service + ", i, 0, 2 FROM n LIMIT " + count;
    };
    // The columns of plainTable have no type, so SQLite keeps 'yes' as text. The last case must
    // fail although none of its rows names a watched service.
    const std::pair<QByteArray, TCCError> cases[] = {
        {"CREATE TABLE other (x)", TCCError::unsupportedSchema},
        {"CREATE TABLE access (service, client, client_type, allowed)", TCCError::unsupportedSchema},
        {"CREATE VIEW access AS " + endlessRows, TCCError::unsupportedSchema},
        {"CREATE TABLE access (service, client_type, auth_value, client AS (zeroblob(1e9)))",
            TCCError::unsupportedSchema},
        {"CREATE VIEW v AS " + endlessRows
                + "CREATE VIRTUAL TABLE access USING fts5(service, client, client_type, auth_value, content=v, "
                  "content_rowid=client)",
            TCCError::failed},
        {plainTable + "INSERT INTO access VALUES ('kTCCServiceCamera', 'a', 0, 'yes')", TCCError::failed},
        {plainTable + "INSERT INTO access VALUES ('kTCCServiceCamera', zeroblob(1e6), 0, 2)", TCCError::failed},
        {filled("'kTCCServiceCamera'", "30000"), TCCError::failed},
        {filled("'unwatched'", "400000"), TCCError::failed},
    };
    for (const auto& [script, error] : cases)
        EXPECT_EQ(readMadeBy(script), error) << script.constData();
}

TEST_F(PrivacyReader, APipeInPlaceOfTheDatabaseOrBesideItIsAnErrorAndNeverAHang)
{
    // The empty suffix comes last because its round removes the database itself, without which
    // later rounds would not test the pipe.
    for (const char* suffix : {"-journal", "-wal", "-shm", ""}) {
        mac.files.remove(userPath + suffix);
        mac.makePipe(userPath + suffix);
        EXPECT_EQ(readAll(), TCCError::failed) << suffix;
        mac.files.remove(userPath + suffix);
    }
}

TEST_F(PrivacyReader, WaitsForALockedDatabaseButNotForEver)
{
    databases.grant("com.a", allFiles);
    const auto writer = databases.open(systemPath);
    writer->executeScript("BEGIN EXCLUSIVE; UPDATE access SET client = 'com.b'");
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(readAll(), TCCError::failed);
    EXPECT_GE(std::chrono::steady_clock::now() - began, 1s);

    writer->executeScript("COMMIT");
    // An error would turn into an empty list here and fail the match.
    EXPECT_THAT(readAll().valueOr({}), ElementsAre(Field(&TCCGrant::client, "com.b")));
}

TEST(PermissionKey, SortsByClientThenServiceThenTarget)
{
    // Each neighbour is decided by one field while a later field points the other way, as in a, a,
    // z before a, b, a. "Z" before "a" shows that case is not folded.
    const std::vector<PermissionKey> sorted = {{"Z", "z", "z"}, {"a", "a", "z"}, {"a", "b", "a"}, {"a", "b", "b"}};
    std::vector<PermissionKey> keys(sorted.rbegin(), sorted.rend());
    std::ranges::sort(keys, PermissionKey::sortsBefore);
    EXPECT_EQ(keys, sorted);
}

} // namespace halvorin::testing
