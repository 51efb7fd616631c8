#include "store/AppDatabase.h"

#include <sqlite3.h>

namespace halvorin {

namespace {

constexpr auto historyName = "/halvorin.sqlite";

QStringList companionFiles(const QString& history)
{
    return {history + "-wal", history + "-shm", history + "-journal"};
}

QStringList historyFiles(const QString& history)
{
    return QStringList{history} + companionFiles(history);
}

/// Whether the file is a history of Halvorin's, of this version or another, and sound.
bool isSoundHistory(const Connection& db)
{
    return db.read([](const Connection& history) {
        const bool hasMigrations =
            history.fetchValue<qint64>(
                "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'migrations'")
            > 0;
        return hasMigrations
            && history.fetchValue<qint64>(
                   "SELECT count(*) FROM migrations WHERE identifier = ?", AppDatabase::migrations.front().identifier)
            > 0
            && AppDatabase::quickCheck(history) == "ok";
    });
}

/// A history whose file or log has a second name, copied with what its log holds into a new file of one name at its
/// place, so that it goes on without writing the other name's file. False, with nothing changed, when it is not a
/// sound history of Halvorin's. Whatever happens meanwhile, the file at the place holds the history, with or without
/// its log, whose pages the copy already holds as they are.
bool keepOwnHistory(Files& files, const QString& history)
{
    const QString copy = history + ".copy";
    try {
        const Connection source(files.ownNativePath(history), Connection::Access::readOnly, 2s);
        if (!isSoundHistory(source))
            return false;
        // A copy that a run cut short left behind is made anew.
        if (const auto found = files.claim(copy, FileInfo::Kind::regular); found && found->failure)
            return false;
        if (files.remove(copy))
            return false;
        {
            Connection target(files.ownNativePath(copy), Connection::Access::readWrite, 2s);
            target.executeScript("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL");
            source.backUpInto(target);
        }
        if (files.replace(copy, history))
            return false;
    } catch (const DatabaseError&) {
        files.remove(copy);
        return false;
    }
    for (const QString& companion : companionFiles(history))
        files.remove(companion);
    return true;
}

} // namespace

AppDatabase::AppDatabase(std::shared_ptr<DatabaseWriter> writer)
    : m_writer(std::move(writer))
{
}

Expected<QString> AppDatabase::directory(Files& files)
{
    const QString folder = files.applicationSupportFolder() + "/Halvorin";
    if (const auto found = files.claim(folder, FileInfo::Kind::folder); found && found->failure)
        return found->failure;
    if (const auto error = files.createFolder(folder, 0700))
        return error;
    files.setMode(folder, 0700);
    return folder;
}

QString AppDatabase::historyPath(const QString& folder, HistoryFile file)
{
    if (file == HistoryFile::usual)
        return folder + historyName;
    // Named for the last migration that this version knows, so that each version keeps to its own.
    return folder + "/" + besideName(migrations.back().identifier);
}

QString AppDatabase::besideName(const char* lastMigration)
{
    return QString("halvorin-%1.sqlite").arg(lastMigration);
}

std::shared_ptr<DatabaseWriter> AppDatabase::openWriter(Files& files, HistoryFile file)
{
    const auto folder = directory(files);
    if (!folder) {
        throw DatabaseError(
            SQLITE_CANTOPEN, "the data folder cannot be created: " + folder.error().message(), folder.error().value());
    }
    const QString history = historyPath(*folder, file);
    // Before SQLite opens any of them, since it would write through a link or a second name of another file. The
    // shared memory and the rollback journal hold nothing that the history needs; they come first, so that neither is
    // written when a history with a second name is read to be copied.
    const QStringList inOrder{history + "-shm", history + "-journal", history, history + "-wal"};
    const std::function<bool(const QString&)> keepOwn = [&](const QString&) { return keepOwnHistory(files, history); };
    for (const QString& path : inOrder) {
        const bool holdsHistory = path == history || path == history + "-wal";
        if (const auto found = files.claim(
                path, FileInfo::Kind::regular, holdsHistory ? keepOwn : std::function<bool(const QString&)>());
            found && found->failure) {
            throw DatabaseError(SQLITE_CANTOPEN_SYMLINK,
                (found->found + " stands in place of " + path + " and cannot be set aside: ").toStdString()
                    + found->failure.message(),
                found->failure.value());
        }
    }

    auto writer = std::make_shared<DatabaseWriter>(files.ownNativePath(history));
    writer->migrate(migrations);
    if (const auto verdict = writer->read(quickCheck); verdict != "ok")
        throw DatabaseError(SQLITE_CORRUPT, verdict.value_or(QString()).toStdString());
    for (const QString& path : historyFiles(history))
        files.setMode(path, 0600);
    return writer;
}

std::shared_ptr<DatabaseWriter> AppDatabase::openInMemory()
{
    auto writer = std::make_shared<DatabaseWriter>();
    writer->migrate(migrations);
    return writer;
}

bool AppDatabase::moveDamagedAside(Date now, const Calendar& calendar, Files& files)
{
    const auto folder = directory(files);
    if (!folder)
        return false;
    const QString number = QString::number(now.millisecondsSince1970() / 1000 % 100'000);
    const QString aside = *folder + "/halvorin-damaged-" + dayKey(now, calendar) + "-" + number + ".sqlite";
    if (files.move(*folder + historyName, aside))
        return false;
    for (const QString& file : companionFiles(*folder + historyName))
        files.remove(file);
    return true;
}

qint64 AppDatabase::fileSize(Files& files)
{
    const auto folder = directory(files);
    if (!folder)
        return 0;
    qint64 total = 0;
    for (const QString& file : historyFiles(*folder + historyName))
        total += files.entryInfo(file).valueOr({}).size;
    return total;
}

std::optional<QString> AppDatabase::quickCheck(const Connection& db)
{
    return db.fetchValue<QString>("PRAGMA quick_check");
}

QString AppDatabase::dayKey(Date date, const Calendar& calendar)
{
    const DateParts parts = calendar.parts(date);
    return QString::asprintf("%04d-%02d-%02d", parts.year, parts.month, parts.day);
}

} // namespace halvorin
