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
    return folder + "/halvorin-" + migrations.back().identifier + ".sqlite";
}

std::shared_ptr<DatabaseWriter> AppDatabase::openWriter(Files& files, HistoryFile file)
{
    const auto folder = directory(files);
    if (!folder) {
        throw DatabaseError(
            SQLITE_CANTOPEN, "the data folder cannot be created: " + folder.error().message(), folder.error().value());
    }
    const QString history = historyPath(*folder, file);
    // Before SQLite opens any of them, since it would write through a link or a second name of another file.
    for (const QString& path : historyFiles(history)) {
        if (const auto found = files.claim(path, FileInfo::Kind::regular); found && found->failure) {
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
