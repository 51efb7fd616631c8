#include "store/AppDatabase.h"
#include "support/TestMac.h"
#include "support/Testing.h"

#include <sqlite3.h>

#include <future>

namespace halvorin::testing {

namespace {

const QString dataFolder = "/Users/me/Library/Application Support/Halvorin";
const QString historyFile = dataFolder + "/halvorin.sqlite";

std::vector<QString> texts(const AppDatabase& history, std::string_view sql)
{
    return history.read([&](const Connection& db) { return db.fetchValues<QString>(sql); });
}

std::optional<DatabaseError> openingError(TestMac& mac)
{
    try {
        AppDatabase::openWriter(mac.files);
        return std::nullopt;
    } catch (const DatabaseError& error) {
        return error;
    }
}

} // namespace

TEST(Opening, CreatesAPrivateFileWithEveryTable)
{
    TestMac mac;
    mac.files.createFolder(dataFolder, 0755);
    const AppDatabase history(AppDatabase::openWriter(mac.files));

    EXPECT_THAT(texts(history, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"),
        UnorderedElementsAre("migrations", "meta", "apps", "sensorSessions", "permissions", "loginItems",
            "keyboardApps", "netHosts", "netCounts", "alerts", "appEvents", "coverage"));
    EXPECT_THAT(texts(history, "SELECT identifier FROM migrations"), ElementsAre("v1", "v2", "v3", "v4", "v5", "v6"));
    EXPECT_EQ(mac.mode(dataFolder), 0700);

    qint64 size = 0;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(mac.mode(historyFile + suffix), 0600) << suffix;
        size += mac.files.info(historyFile + suffix)->size;
    }
    EXPECT_EQ(AppDatabase::fileSize(mac.files), size);
}

TEST(Opening, AnOlderFileKeepsItsRows)
{
    TestMac mac;
    mac.files.createFolder(dataFolder, 0700);
    {
        DatabaseWriter old(mac.files.nativePath(historyFile));
        old.migrate(std::span(AppDatabase::migrations).first(2));
        old.write([](Connection& db) {
            db.executeScript(R"(
                INSERT INTO loginItems VALUES ('/a.plist', 'a', 'A', '2026-01-02 03:04:05.006', 1);
                INSERT INTO keyboardApps VALUES ('com.a', 'A', '2026-01-02 03:04:05.006', 0);
                INSERT INTO alerts VALUES (7, 'later', 'k', 'com.a', 'A', 't', 'b', 'd', NULL, '2026-01-02 03:04:05.006', 'odd');
            )");
        });
    }

    const AppDatabase history(AppDatabase::openWriter(mac.files));
    const Date date = utc("2026-01-02 03:04:05.006");
    EXPECT_THAT(
        history.read(AppDatabase::allLoginItems), ElementsAre(LoginItemRecord{"/a.plist", "a", "A", date, true}));
    EXPECT_THAT(history.read(AppDatabase::keyboardApps), ElementsAre(KeyboardAppRecord{"com.a", "A", date, false}));
    const auto alert = history.read(AppDatabase::alert, 7);
    ASSERT_EQ(alert, (AlertRecord{7, "later", "k", "com.a", "A", "t", "b", "d", std::nullopt, date, "odd"}));
    EXPECT_TRUE(alert->isNew());
}

TEST(Opening, AFailedMigrationLeavesTheEarlierOnesAndNothingOfItself)
{
    DatabaseWriter writer;
    const DatabaseWriter::Migration migrations[] = {
        {"good", [](Connection& db) { db.executeScript("CREATE TABLE good (a)"); }},
        {"bad", [](Connection& db) { db.executeScript("CREATE TABLE bad (a); CREATE TABLE good (a)"); }},
    };
    EXPECT_THROW(writer.migrate(migrations), DatabaseError);
    writer.read([](const Connection& db) {
        EXPECT_THAT(db.fetchValues<QString>("SELECT identifier FROM migrations"), ElementsAre("good"));
        EXPECT_EQ(db.fetchValue<QString>("SELECT name FROM sqlite_master WHERE name = 'bad'"), std::nullopt);
    });
}

TEST(Opening, ADamagedFileIsRefusedAndCanBeSetAside)
{
    TestMac mac;
    AppDatabase::openWriter(mac.files);
    QByteArray damaged = mac.bytes(historyFile);
    damaged.replace(damaged.size() - 4096, 4096, QByteArray(4096, '\xAB'));

    for (const auto& [bytes, code] : {std::pair(damaged, SQLITE_CORRUPT), {QByteArray(999, 'x'), SQLITE_NOTADB}}) {
        mac.write(historyFile, bytes);
        const auto error = openingError(mac);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->resultCode(), code);
        EXPECT_TRUE(error->indicatesDamage());
    }

    mac.write(historyFile + "-wal", "stale");
    const Date now = Date::fromSeconds(1'800'000'042);
    const Calendar hawaii(QTimeZone("Pacific/Honolulu"));
    EXPECT_TRUE(AppDatabase::moveDamagedAside(now, hawaii, mac.files));
    EXPECT_THAT(*mac.files.list(dataFolder), ElementsAre("halvorin-damaged-2027-01-14-42.sqlite"));
    EXPECT_FALSE(AppDatabase::moveDamagedAside(now + 1s, hawaii, mac.files));
    EXPECT_FALSE(openingError(mac));
}

TEST(Opening, ALockOrAMissingFolderIsNoDamage)
{
    TestMac locked;
    const AppDatabase holder(AppDatabase::openWriter(locked.files));
    TestMac blocked;
    blocked.write(dataFolder.section('/', 0, -2), "a file where a folder on the way should be");

    holder.write([&](Connection&) {
        for (TestMac* mac : {&locked, &blocked}) {
            const auto error = openingError(*mac);
            ASSERT_TRUE(error);
            EXPECT_FALSE(error->indicatesDamage()) << error->what();
        }
    });
}

TEST(Opening, ALinkInPlaceOfTheHistoryOrItsFolderIsSetAsideAndNothingIsWrittenThroughIt)
{
    const std::pair<QString, QString> cases[] = {
        {historyFile, "/Users/me/Library/Mail/index.sqlite"},
        {historyFile + "-wal", "/Users/me/.ssh/config"},
        {dataFolder, "/Users/me/Documents"},
    };
    for (const auto& [own, victim] : cases) {
        TestMac mac;
        mac.write(victim.endsWith("Documents") ? victim + "/letter" : victim, "victim");
        const int mode = mac.mode(victim);
        mac.files.createFolder(dataFolder, 0700);
        if (own == dataFolder)
            mac.files.remove(dataFolder);
        mac.link(own, victim);

        const AppDatabase history(AppDatabase::openWriter(mac.files));
        history.write(AppDatabase::setMetaValue, "key", "value");

        EXPECT_EQ(mac.mode(victim), mode) << own;
        EXPECT_EQ(mac.bytes(victim.endsWith("Documents") ? victim + "/letter" : victim), "victim") << own;
        EXPECT_EQ(mac.files.entryInfo(own + ".set-aside-1")->kind, FileInfo::Kind::link) << own;
        EXPECT_THAT(mac.files.setAside(), ElementsAre(SetAside{own, "a link"})) << own;
    }
}

TEST(Opening, ANewerVersionsFileIsNeitherMigratedNorWritten)
{
    TestMac mac;
    {
        const AppDatabase history(AppDatabase::openWriter(mac.files));
        history.write([](Connection& db) { db.execute("INSERT INTO migrations (identifier) VALUES ('v7')"); });
    }
    const QByteArray before = mac.bytes(historyFile);
    const int mode = mac.mode(historyFile);
    mac.files.setMode(historyFile, 0644);

    const auto error = openingError(mac);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), WriteFailure::newerVersion);
    EXPECT_FALSE(error->indicatesDamage());
    EXPECT_EQ(mac.bytes(historyFile), before);
    EXPECT_EQ(mac.mode(historyFile), 0644) << "was " << mode;

    const AppDatabase beside(AppDatabase::openWriter(mac.files, AppDatabase::HistoryFile::beside));
    EXPECT_TRUE(mac.files.exists(dataFolder + "/halvorin-v6.sqlite"));
}

TEST(Transactions, AWriteIsUnseenUntilItEndsAndUndoneWhenItFails)
{
    TestMac mac;
    const AppDatabase history(AppDatabase::openWriter(mac.files));
    history.write(AppDatabase::setMetaValue, "key", "old");
    const auto readElsewhere = [&] {
        return std::async(std::launch::async, [&] { return history.read(AppDatabase::metaValue, "key"); }).get();
    };

    const auto failingWrite = [&](Connection& db) {
        AppDatabase::setMetaValue(db, "key", "new");
        EXPECT_EQ(readElsewhere(), "old");
        db.execute("INSERT INTO meta VALUES ('key', 'twice')");
    };
    EXPECT_THROW(history.write(failingWrite), DatabaseError);
    EXPECT_EQ(readElsewhere(), "old");

    history.write(AppDatabase::setMetaValue, "key", "");
    EXPECT_EQ(readElsewhere(), "");
}

TEST(Transactions, AQueryMayRunInsideItself)
{
    const AppDatabase history(AppDatabase::openInMemory());
    constexpr auto sql = "SELECT identifier FROM migrations";
    size_t pairs = 0;
    history.read([&](const Connection& db) {
        for (Statement outer = db.query(sql); outer.step();)
            pairs += texts(history, sql).size();
    });
    EXPECT_EQ(pairs, AppDatabase::migrations.size() * AppDatabase::migrations.size());
}

} // namespace halvorin::testing
