#include "store/DatabaseWriter.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>

namespace halvorin {

namespace {
// Rides out another program's glance at the file without freezing the main thread behind a lasting lock.
constexpr Seconds busyTimeout = 250ms;

// SQLite would let each connection's cache grow to 2 MiB as the history grows. The system keeps the file's pages at
// hand anyway, so a small cache costs little time and keeps an idle application's memory flat. SQLite would also write
// each sort that outgrows that cache to a temporary file and merge it back, so that reading a long history took longer
// than its length alone would ask; kept in memory, a sort takes its room only while its query runs.
constexpr auto memoryUse = "PRAGMA cache_size = -256; PRAGMA temp_store = MEMORY";

std::unique_ptr<Connection> openConnection(const QString& nativePath, Connection::Access access)
{
    auto connection = std::make_unique<Connection>(nativePath, access, busyTimeout);
    connection->executeScript(memoryUse);
    return connection;
}

} // namespace

DatabaseWriter::DatabaseWriter(const QString& nativePath)
    : m_path(nativePath)
    , m_writer(openConnection(nativePath, Connection::Access::readWrite))
{
    if (struct stat status = {}; ::lstat(nativePath.toUtf8(), &status) == 0) {
        m_device = status.st_dev;
        m_inode = status.st_ino;
    }
}

void DatabaseWriter::checkFilesAreOwn() const
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        struct stat status = {};
        const QString path = m_path + suffix;
        if (::lstat(path.toUtf8(), &status) != 0)
            continue;
        const bool isOpened = *suffix != 0 || (status.st_dev == m_device && status.st_ino == m_inode);
        if (!S_ISREG(status.st_mode) || status.st_nlink > 1 || !isOpened) {
            throw DatabaseError(
                SQLITE_CANTOPEN_SYMLINK, "something else has been put in place of " + path.toStdString());
        }
    }
}

void DatabaseWriter::checkStillInPlace() const
{
    if (m_path.isEmpty())
        return;
    struct stat status = {};
    if (::lstat(m_path.toUtf8(), &status) != 0 || status.st_dev != m_device || status.st_ino != m_inode)
        throw DatabaseError(SQLITE_READONLY_DBMOVED, "the open file is no longer the one at its path");
}

DatabaseWriter::DatabaseWriter()
    : m_writer(std::make_unique<Connection>(":memory:", Connection::Access::readWrite, busyTimeout))
{
}

void DatabaseWriter::reopenWhenReadOnly()
{
    if (m_path.isEmpty() || !m_writer->isReadOnly() || m_writer->isInTransaction())
        return;
    try {
        checkFilesAreOwn();
        auto reopened = openConnection(m_path, Connection::Access::readWrite);
        if (!reopened->isReadOnly())
            m_writer = std::move(reopened);
    } catch (const DatabaseError&) {
        // The write that follows says why.
    }
}

DatabaseWriter::BorrowedReader DatabaseWriter::borrowReader()
{
    const std::scoped_lock lock(m_readersMutex);
    if (m_idleReaders.empty()) {
        checkFilesAreOwn();
        m_idleReaders.push_back(openConnection(m_path, Connection::Access::readOnly));
    }
    BorrowedReader reader(m_idleReaders.back().release(), [this](Connection* returned) {
        const std::scoped_lock returning(m_readersMutex);
        m_idleReaders.emplace_back(returned);
    });
    m_idleReaders.pop_back();
    return reader;
}

void DatabaseWriter::migrate(std::span<const Migration> migrations)
{
    // Read before anything is written, so that a newer version's file stays exactly as it was.
    const auto recorded = std::as_const(*m_writer).read([](const Connection& db) {
        const bool hasTable =
            db.fetchValue<qint64>("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'migrations'")
            > 0;
        return hasTable ? db.fetchValues<QString>("SELECT identifier FROM migrations") : std::vector<QString>();
    });
    QStringList unknown;
    for (const QString& identifier : recorded) {
        if (std::ranges::none_of(migrations, [&](const Migration& known) { return identifier == known.identifier; }))
            unknown.append(identifier);
    }
    if (!unknown.isEmpty())
        throw DatabaseError::newerVersion(unknown);

    if (!m_path.isEmpty()) {
        // With a write-ahead log, NORMAL survives a crash intact and spares the disk a flush per write.
        m_writer->executeScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
    }
    const auto applied = write([](Connection& db) {
        db.execute("CREATE TABLE IF NOT EXISTS migrations (identifier TEXT PRIMARY KEY NOT NULL)");
        return db.fetchValues<QString>("SELECT identifier FROM migrations");
    });
    for (const Migration& migration : migrations) {
        if (std::ranges::count(applied, QString(migration.identifier)) > 0)
            continue;
        write([&](Connection& db) {
            migration.run(db);
            db.execute("INSERT INTO migrations (identifier) VALUES (?)", migration.identifier);
        });
    }
}

void DatabaseWriter::vacuum()
{
    const std::scoped_lock lock(m_writerMutex);
    m_writer->executeScript("VACUUM");
    // A checkpoint that a reader holds up says so in its answer, not as an error.
    if (m_writer->fetchValue<bool>("PRAGMA wal_checkpoint(TRUNCATE)").value_or(true))
        throw DatabaseError(SQLITE_BUSY, sqlite3_errstr(SQLITE_BUSY));
}

} // namespace halvorin
