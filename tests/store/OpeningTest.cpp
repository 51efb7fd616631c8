/*
 * Covers the opening of the history file and what happens when the files beneath it are not as
 * expected: damaged, locked, linked elsewhere, replaced, moved or written by a newer version. The
 * tests change those files through TestMac, then open or use the history and look at the
 * DatabaseError, whose cause and damage flag tell the failures apart. Several also compare bytes
 * and modes of files that must stay untouched. The tests at the end check that writes are isolated
 * and undone as a whole, and that reads can nest.
 */
#include "store/AppDatabase.h"
#include "support/TestMac.h"
#include "support/Testing.h"

#include <sqlite3.h>
#include <unistd.h>

#include <future>

namespace halvorin::testing {

namespace {

const QString dataFolder = TestMac::dataFolder;
const QString historyFile = dataFolder + "/halvorin.sqlite";

std::vector<QString> texts(const AppDatabase& history, std::string_view sql)
{
    return history.read([&](const Connection& db) { return db.fetchValues<QString>(sql); });
}

// Hands the error back as a value, so that a test can check several of its properties. On success
// what was opened is dropped at once.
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
    // Created too open on purpose: opening must narrow an existing folder to 0700.
    mac.files.createFolder(dataFolder, 0755);
    const AppDatabase history(AppDatabase::openWriter(mac.files));

    // The filter leaves out the tables that SQLite keeps for itself.
    EXPECT_THAT(texts(history, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"),
        UnorderedElementsAre("migrations", "meta", "apps", "sensorSessions", "permissions", "loginItems",
            "keyboardApps", "netHosts", "netCounts", "alerts", "appEvents", "coverage"));
    EXPECT_THAT(
        texts(history, "SELECT identifier FROM migrations"), ElementsAre("v1", "v2", "v3", "v4", "v5", "v6", "v7"));
    EXPECT_EQ(mac.mode(dataFolder), 0700);

    qint64 size = 0;
    // The history is still open, so the log and its index exist beside the file, and the reported
    // size must be the sum of all three.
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
        // Goes around openWriter, which would run all migrations at once. The block closes this
        // writer before the file is opened the usual way.
        DatabaseWriter old(mac.files.nativePath(historyFile));
        old.migrate(std::span(AppDatabase::migrations).first(2));
        old.write([](Connection& db) {
            // The values go in by position, so they must match the tables as the second migration
            // leaves them.
            db.executeScript(R"(
                INSERT INTO loginItems VALUES ('/a.plist', 'a', 'A', '2026-01-02 03:04:05.006', 1);
                INSERT INTO keyboardApps VALUES ('com.a', 'A', '2026-01-02 03:04:05.006', 0);
                INSERT INTO alerts VALUES (7, 'later', 'k', 'com.a', 'A', 't', 'b', 'd', NULL, '2026-01-02 03:04:05.006', 'odd');
            )");
        });
    }

    // Two of the seven migrations have run, so this runs the other five over the rows.
    const AppDatabase history(AppDatabase::openWriter(mac.files));
    const Date date = utc("2026-01-02 03:04:05.006");
    EXPECT_THAT(
        history.read(AppDatabase::allLoginItems), ElementsAre(LoginItemRecord{"/a.plist", "a", "A", date, true}));
    EXPECT_THAT(history.read(AppDatabase::keyboardApps), ElementsAre(KeyboardAppRecord{"com.a", "A", date, false}));
    // Neither the type "later" nor the state "odd" is a known case. Both are kept as text, and an
    // alert in an unknown state counts as new.
    const auto alert = history.read(AppDatabase::alert, 7);
    ASSERT_EQ(alert, (AlertRecord{7, "later", "k", "com.a", "A", "t", "b", "d", std::nullopt, date, "odd"}));
    EXPECT_TRUE(alert->isNew());
}

TEST(Opening, AFailedMigrationLeavesTheEarlierOnesAndNothingOfItself)
{
    DatabaseWriter writer;
    // The second migration first creates a table and then fails because "good" exists, so there is
    // something of its own to undo.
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
    // Only the last 4096 bytes are overwritten. The header stays intact, so SQLite recognises a
    // database and finds it corrupt, whereas the 999 letters have no header and are no database at
    // all.
    damaged.replace(damaged.size() - 4096, 4096, QByteArray(4096, '\xAB'));

    for (const auto& [bytes, code] : {std::pair(damaged, SQLITE_CORRUPT), {QByteArray(999, 'x'), SQLITE_NOTADB}}) {
        mac.write(historyFile, bytes);
        const auto error = openingError(mac);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->resultCode(), code);
        EXPECT_TRUE(error->indicatesDamage());
    }

    // A log left behind would later lie beside a new file that it does not belong to. The folder
    // listing below shows that it goes along with the damaged one.
    mac.write(historyFile + "-wal", "stale");
    // This is 08:00:42 UTC on 15 January 2027, which is 22:00:42 on the 14th in Hawaii. The name
    // therefore carries the 14th, and ends in 42.
    const Date now = Date::fromSeconds(1'800'000'042);
    const Calendar hawaii(QTimeZone("Pacific/Honolulu"));
    EXPECT_TRUE(AppDatabase::moveDamagedAside(now, hawaii, mac.files));
    EXPECT_THAT(*mac.files.list(dataFolder), ElementsAre("halvorin-damaged-2027-01-14-42.sqlite"));
    // The first call left nothing in place to move, so a second one reports that, and opening then
    // starts a new file.
    EXPECT_FALSE(AppDatabase::moveDamagedAside(now + 1s, hawaii, mac.files));
    EXPECT_FALSE(openingError(mac));
}

TEST(Opening, ALockOrAMissingFolderIsNoDamage)
{
    TestMac locked;
    const AppDatabase holder(AppDatabase::openWriter(locked.files));
    TestMac blocked;
    // Cuts the last part off the path and puts a file where the parent folder belongs, so the data
    // folder cannot be created.
    blocked.write(dataFolder.section('/', 0, -2), "a file where a folder on the way should be");

    // Opening is tried from inside a write, while the holder's transaction still locks the first
    // Mac's file.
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
    enum class Link { symbolic, hard };
    const std::tuple<QString, QString, Link> cases[] = {
        {historyFile, "/Users/me/Library/Mail/index.sqlite", Link::symbolic},
        {historyFile + "-wal", "/Users/me/.ssh/config", Link::symbolic},
        {dataFolder, "/Users/me/Documents", Link::symbolic},
        {historyFile, "/Users/me/Library/Mail/index.sqlite", Link::hard},
        {historyFile + "-wal", "/Users/me/Documents/diary.txt", Link::hard},
        {historyFile + "-shm", "/Users/me/Documents/diary.txt", Link::hard},
        {historyFile + "-journal", "/Users/me/Documents/diary.txt", Link::hard},
    };
    for (const auto& [own, victim, link] : cases) {
        TestMac mac;
        // When the victim is a folder, a file inside it shows whether anything was changed through
        // the link.
        const QString victimFile = victim.endsWith("Documents") ? victim + "/letter" : victim;
        mac.write(victimFile, "victim");
        // Opening sets the modes of its own files and folder, and through a link that would hit
        // the victim instead.
        const int mode = mac.mode(victim);
        mac.files.createFolder(dataFolder, 0700);
        // The folder has to make way before a link can take its name; in the other cases it must
        // exist to hold the link.
        if (own == dataFolder)
            mac.files.remove(dataFolder);
        // A hard link is a second name of the same file and cannot be told by its kind, only by
        // its count of names. It is made with the system call on the real paths.
        if (link == Link::hard)
            ASSERT_EQ(::link(mac.files.nativePath(victim).toUtf8(), mac.files.nativePath(own).toUtf8()), 0);
        else
            mac.link(own, victim);

        const AppDatabase history(AppDatabase::openWriter(mac.files));
        // A write makes sure that the files are really used, not just opened.
        history.write(AppDatabase::setMetaValue, "key", "value");

        EXPECT_EQ(mac.mode(victim), mode) << own;
        EXPECT_EQ(mac.bytes(victimFile), "victim") << own;
        const QString found = link == Link::hard ? "a file with more than one name" : "a link";
        EXPECT_THAT(mac.files.setAside(), ElementsAre(SetAside{own, found})) << own;
        // The entry is renamed as it is, so a symbolic link is still a link under its new name and
        // was not followed.
        EXPECT_EQ(mac.files.entryInfo(own + ".set-aside-1")->kind,
            link == Link::hard ? FileInfo::Kind::regular : FileInfo::Kind::link)
            << own;
    }
}

TEST(Opening, AHistoryWithASecondNameGoesOnInACopyOfItsOwnAndTheOtherNameKeepsWhatItHeld)
{
    // Once the database itself has the second name, and once only its log.
    for (const char* suffix : {"", "-wal"}) {
        TestMac mac;
        AppDatabase(AppDatabase::openWriter(mac.files)).write(AppDatabase::setMetaValue, "kept", "in the file");
        {
            // Killed before the log was folded into the file.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(mac.files.nativePath(historyFile).toUtf8(), &db), SQLITE_OK);
            // Closing the last connection would normally fold the log into the file and delete it.
            // With this setting the row 'logged' stays in the log alone, so losing either file in
            // the takeover loses one of the two values.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_exec(db, "INSERT INTO meta VALUES ('logged', 'in the log')", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        // As a backup tool leaves it.
        const QString other = QString("/Users/me/Backups/halvorin.sqlite") + suffix;
        mac.files.createFolder("/Users/me/Backups", 0700);
        ASSERT_EQ(::link(mac.files.nativePath(historyFile + suffix).toUtf8(), mac.files.nativePath(other).toUtf8()), 0);
        const QByteArray before = mac.bytes(other);
        // Makes sure that the log was in fact left behind, since an empty one would test nothing.
        ASSERT_FALSE(before.isEmpty());

        const AppDatabase history(AppDatabase::openWriter(mac.files));
        history.write(AppDatabase::setMetaValue, "later", "written");

        EXPECT_EQ(history.read(AppDatabase::metaValue, "kept"), "in the file") << suffix;
        // Found only if the log was carried over together with the file it belongs to.
        EXPECT_EQ(history.read(AppDatabase::metaValue, "logged"), "in the log") << suffix;
        EXPECT_EQ(mac.bytes(other), before) << suffix;
        // The other name now stands alone with its old bytes, so later writes to the history
        // cannot reach it.
        EXPECT_EQ(mac.files.entryInfo(other)->links, 1) << suffix;
        for (const char* own : {"", "-wal"})
            EXPECT_EQ(mac.files.entryInfo(historyFile + own).valueOr({}).links, 1) << suffix << own;
        EXPECT_EQ(mac.mode(historyFile), 0600) << suffix;
        EXPECT_THAT(mac.files.setAside(), ElementsAre(Field(&SetAside::copied, true))) << suffix;
        // The intermediate copy must not stay behind.
        EXPECT_FALSE(mac.files.exists(MacText(historyFile + ".copy"))) << suffix;
    }
}

TEST(Opening, WhatCannotBeSetAsideIsNeverOpened)
{
    TestMac mac;
    mac.write("/Users/me/Documents/diary.txt", "victim");
    mac.files.createFolder(dataFolder, 0700);
    ASSERT_EQ(::link(mac.files.nativePath("/Users/me/Documents/diary.txt").toUtf8(),
                  mac.files.nativePath(historyFile + "-wal").toUtf8()),
        0);
    // Takes all hundred names from 1 to 100, so that none is left to move the linked log to.
    for (int number = 1; number <= 100; ++number)
        mac.write(historyFile + "-wal.set-aside-" + QString::number(number), "");

    const auto error = openingError(mac);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), WriteFailure::notOwnFile);
    // Counting this as damage would invite moving the history aside, though nothing is wrong with
    // its content.
    EXPECT_FALSE(error->indicatesDamage());
    EXPECT_EQ(mac.bytes("/Users/me/Documents/diary.txt"), "victim");
    // Only the log was in the way, yet the database beside it must not have been created either.
    EXPECT_FALSE(mac.files.exists(MacText(historyFile)));
}

TEST(Opening, AFileThatIsReplacedWhileItIsOpenIsNeitherReadNorWrittenByName)
{
    for (const QString& own : {historyFile, historyFile + "-wal"}) {
        TestMac mac;
        const QString diary = "/Users/me/Documents/diary.txt";
        mac.write(diary, "victim");
        const AppDatabase history(AppDatabase::openWriter(mac.files));
        history.write(AppDatabase::setMetaValue, "key", "value");
        // The history stays open while its name, or that of its log, comes to stand for the diary.
        mac.files.remove(own);
        ASSERT_EQ(::link(mac.files.nativePath(diary).toUtf8(), mac.files.nativePath(own).toUtf8()), 0);

        // The writer writes to what it opened, and no more once another file stands at its path; a second reader at the
        // same time would open the files anew.
        try {
            history.write(AppDatabase::setMetaValue, "key", "later");
            // Reached only when the write got through, which is allowed with the log replaced but
            // not with the database itself replaced.
            EXPECT_NE(own, historyFile);
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.cause(), WriteFailure::moved) << own;
        }
        const auto nested = [&] {
            return history.read([&](const Connection&) { return history.read(AppDatabase::metaValue, "key"); });
        };
        try {
            nested();
            ADD_FAILURE() << own;
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.cause(), WriteFailure::notOwnFile) << own;
        }
        EXPECT_EQ(mac.bytes(diary), "victim") << own;
    }
}

// In these cases the disk's answer counts for failed writes and syncs only: ENOSPC turns a bare
// SQLITE_IOERR_WRITE into noSpace but leaves SQLITE_IOERR_READ a readError. SQLITE_CANTOPEN says
// little alone, so its errno decides, as with EACCES for notPermitted and EROFS for readOnly.
TEST(Opening, EachFailureIsTakenForTheCauseThatTheSystemGave)
{
    // SQLite's code, the errno that it kept, and what the disk answered to a write of Halvorin's own when it kept none.
    const std::tuple<int, int, int, WriteFailure> cases[] = {
        {SQLITE_IOERR_WRITE, EIO, 0, WriteFailure::diskError},
        {SQLITE_IOERR_FSYNC, EIO, 0, WriteFailure::diskError},
        {SQLITE_IOERR_FSYNC, 0, 0, WriteFailure::diskError},
        {SQLITE_CANTOPEN, EIO, 0, WriteFailure::diskError},
        {SQLITE_IOERR_READ, EIO, 0, WriteFailure::readError},
        {SQLITE_IOERR_SHORT_READ, 0, 0, WriteFailure::readError},
        {SQLITE_FULL, 0, 0, WriteFailure::noSpace},
        {SQLITE_IOERR_WRITE, EFBIG, 0, WriteFailure::noSpace},
        {SQLITE_IOERR_WRITE, EDQUOT, 0, WriteFailure::noSpace},
        // A write that failed with no errno, on a disk that wrote Halvorin's own page or could not be asked.
        {SQLITE_IOERR_WRITE, 0, 0, WriteFailure::diskError},
        // An errno that SQLite left from something else says nothing either.
        {SQLITE_IOERR_WRITE, ENOENT, 0, WriteFailure::diskError},
        {SQLITE_IOERR_WRITE, 0, ENOSPC, WriteFailure::noSpace},
        {SQLITE_IOERR_FSYNC, 0, EDQUOT, WriteFailure::noSpace},
        {SQLITE_IOERR_WRITE, 0, EIO, WriteFailure::diskError},
        {SQLITE_IOERR_READ, 0, ENOSPC, WriteFailure::readError},
        {SQLITE_CANTOPEN, EACCES, 0, WriteFailure::notPermitted},
        {SQLITE_CANTOPEN, EPERM, 0, WriteFailure::notPermitted},
        {SQLITE_READONLY, 0, 0, WriteFailure::readOnly},
        {SQLITE_CANTOPEN, EROFS, 0, WriteFailure::readOnly},
        {SQLITE_BUSY, 0, 0, WriteFailure::inUse},
        {SQLITE_CANTOPEN_SYMLINK, ELOOP, 0, WriteFailure::notOwnFile},
        {SQLITE_CANTOPEN, ENOTDIR, 0, WriteFailure::notOwnFile},
        {SQLITE_READONLY_DBMOVED, 0, 0, WriteFailure::moved},
    };
    // The message is left empty, as the cause has to follow from the three numbers.
    for (const auto& [resultCode, systemError, diskAnswer, cause] : cases) {
        EXPECT_EQ(DatabaseError(resultCode, "", systemError, diskAnswer).cause(), cause)
            << resultCode << " " << systemError << " " << diskAnswer;
    }
}

TEST(Opening, AFileMovedAwayIsNotWrittenUntilItIsBack)
{
    TestMac mac;
    const AppDatabase history(AppDatabase::openWriter(mac.files));
    history.write(AppDatabase::setMetaValue, "key", "before");
    // The call returns an error if there is one, so false means that the move worked.
    ASSERT_FALSE(mac.files.move(historyFile, dataFolder + "/moved.sqlite"));
    // An empty file at the old path shows that it is not enough for something to exist there; it
    // must be the file that was opened.
    mac.write(historyFile, "");
    // Why the write failed, if it did.
    const auto written = [&](const QString& value) -> std::optional<WriteFailure> {
        try {
            history.write(AppDatabase::setMetaValue, "key", value);
            return std::nullopt;
        } catch (const DatabaseError& error) {
            return error.cause();
        }
    };
    EXPECT_EQ(written("in a new file at its place"), WriteFailure::moved);
    mac.files.remove(historyFile);
    EXPECT_EQ(written("with nothing at its place"), WriteFailure::moved);

    ASSERT_FALSE(mac.files.move(dataFolder + "/moved.sqlite", historyFile));
    // The same open history writes again without being reopened, so a failed check does not shut
    // the writer for good.
    EXPECT_EQ(written("back"), std::nullopt);
    EXPECT_EQ(history.read(AppDatabase::metaValue, "key"), "back");
}

TEST(Opening, ANewerVersionsFileIsNeitherMigratedNorWritten)
{
    TestMac mac;
    {
        const AppDatabase history(AppDatabase::openWriter(mac.files));
        // A migration that this program does not know is what marks the file as newer.
        history.write([](Connection& db) { db.execute("INSERT INTO migrations (identifier) VALUES ('v8')"); });
    }
    // Read after the block has closed the history, so that closing it cannot change the bytes that
    // are compared later.
    const QByteArray before = mac.bytes(historyFile);
    const int mode = mac.mode(historyFile);
    // Differs from the 0600 that opening would set, so even a change of mode by the refused
    // opening would show.
    mac.files.setMode(historyFile, 0644);

    const auto error = openingError(mac);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), WriteFailure::newerVersion);
    EXPECT_FALSE(error->indicatesDamage());
    EXPECT_EQ(mac.bytes(historyFile), before);
    EXPECT_EQ(mac.mode(historyFile), 0644) << "was " << mode;

    // A history beside the newer one is named after the latest migration known here, so the two do
    // not share a file.
    const AppDatabase beside(AppDatabase::openWriter(mac.files, AppDatabase::HistoryFile::beside));
    EXPECT_TRUE(mac.files.exists(MacText(dataFolder + "/halvorin-v7.sqlite")));
}

TEST(Transactions, AWriteIsUnseenUntilItEndsAndUndoneWhenItFails)
{
    TestMac mac;
    const AppDatabase history(AppDatabase::openWriter(mac.files));
    history.write(AppDatabase::setMetaValue, "key", "old");
    // Reads on another thread, outside the transaction of the one that writes, and waits for the
    // result, so the read is over before the write goes on.
    const auto readElsewhere = [&] {
        return std::async(std::launch::async, [&] { return history.read(AppDatabase::metaValue, "key"); }).get();
    };

    const auto failingWrite = [&](Connection& db) {
        AppDatabase::setMetaValue(db, "key", "new");
        EXPECT_EQ(readElsewhere(), "old");
        // The key is already there, so this statement fails and must take the change made just
        // before it down with it.
        db.execute("INSERT INTO meta VALUES ('key', 'twice')");
    };
    EXPECT_THROW(history.write(failingWrite), DatabaseError);
    EXPECT_EQ(readElsewhere(), "old");

    history.write(AppDatabase::setMetaValue, "key", "");
    // An empty value is stored as such and differs from having none.
    EXPECT_EQ(readElsewhere(), "");
}

TEST(Transactions, AQueryMayRunInsideItself)
{
    const AppDatabase history(AppDatabase::openInMemory());
    constexpr auto sql = "SELECT identifier FROM migrations";
    size_t pairs = 0;
    history.read([&](const Connection& db) {
        // Both loops use the same SQL text. If they shared one prepared statement, the inner run
        // would disturb the outer one midway and the count would be off; with seven migrations it
        // must reach 7 × 7 = 49.
        for (Statement outer = db.query(sql); outer.step();)
            pairs += texts(history, sql).size();
    });
    EXPECT_EQ(pairs, AppDatabase::migrations.size() * AppDatabase::migrations.size());
}

} // namespace halvorin::testing
