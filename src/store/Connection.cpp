#include "store/Connection.h"

#include "base/FileDescriptor.h"
#include "base/Unicode.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

namespace halvorin {

namespace {

WriteFailure failureOf(int systemError)
{
    return writeFailure(std::error_code(systemError, std::generic_category()));
}

bool isReadError(int extendedResultCode)
{
    return extendedResultCode == SQLITE_IOERR_READ || extendedResultCode == SQLITE_IOERR_SHORT_READ;
}

/// What the disk that holds the file answers to a small write of its own, when the answer is that it is full or
/// broken; zero when the write succeeded, could not be tried (no nameless file can be made on some file systems) or
/// failed for another reason, which says nothing of the disk.
int askDisk(const char* file)
{
    const std::string folder = std::filesystem::path(file ? file : "").parent_path();
    if (folder.empty())
        return 0;
    // Nameless, so that nothing is left behind whatever happens.
    const FileDescriptor probe(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    const std::array<char, 4096> page{};
    const bool wrote =
        probe && ::write(probe.get(), page.data(), page.size()) == ssize_t(page.size()) && ::fsync(probe.get()) == 0;
    const int answer = wrote ? 0 : errno;
    const WriteFailure told = failureOf(answer);
    return told == WriteFailure::noSpace || told == WriteFailure::diskError ? answer : 0;
}

/// Whether the connection reads a file that another program wrote, which `Connection::distrustContent` marks by
/// switching views off.
bool readsAnotherProgramsFile(sqlite3* handle)
{
    int viewsEnabled = 1;
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, -1, &viewsEnabled);
    return viewsEnabled == 0;
}

[[noreturn]] void throwLastError(sqlite3* handle)
{
    const int resultCode = sqlite3_extended_errcode(handle);
    const int systemError = sqlite3_system_errno(handle);
    const std::string message = sqlite3_errmsg(handle);
    // SQLite keeps the errno of a failed write only at times, and without it a full disk and a failing one look alike.
    // A read fails on a broken disk alone.
    const bool errnoIsLost = failureOf(systemError) == WriteFailure::other;
    const bool isAmbiguous = (resultCode & 0xff) == SQLITE_IOERR && !isReadError(resultCode) && errnoIsLost;
    const bool mayBeTheDisk = isAmbiguous || (resultCode & 0xff) == SQLITE_CORRUPT;
    // Beside Halvorin's own files, whether it writes them or only reads them, as its readers of the history do: the
    // folder of another program's file is read and nothing more.
    if (!mayBeTheDisk || readsAnotherProgramsFile(handle))
        throw DatabaseError(resultCode, message, systemError);
    const int answer = askDisk(sqlite3_db_filename(handle, "main"));
    // After a failed write SQLite may find its own pages unreadable and call that damage, which it is not.
    if (answer == EIO && !isAmbiguous)
        throw DatabaseError(SQLITE_IOERR, message + " after a disk error", EIO);
    throw DatabaseError(resultCode, message, systemError, isAmbiguous ? answer : 0);
}

QByteArrayView textOf(sqlite3_stmt* statement, int index)
{
    const unsigned char* bytes = sqlite3_column_text(statement, index);
    return {bytes, sqlite3_column_bytes(statement, index)};
}

} // namespace

DatabaseError::DatabaseError(int resultCode, const std::string& message, int systemError, int diskAnswer)
    : std::runtime_error(message)
    , m_resultCode(resultCode)
    , m_systemError(systemError)
    , m_diskAnswer(diskAnswer)
{
}

DatabaseError DatabaseError::newerVersion(const QStringList& unknownMigrations)
{
    DatabaseError error(SQLITE_CANTOPEN,
        "the history was written by a newer version, with the migrations "
            + unknownMigrations.join(", ").toStdString());
    error.m_isFromNewerVersion = true;
    return error;
}

WriteFailure DatabaseError::cause() const
{
    if (m_isFromNewerVersion)
        return WriteFailure::newerVersion;
    if (m_resultCode == SQLITE_CANTOPEN_SYMLINK)
        return WriteFailure::notOwnFile;
    if (m_resultCode == SQLITE_READONLY_DBMOVED)
        return WriteFailure::moved;
    // SQLite's own word for no room. A limit on the size of files, or a quota, has no code of its own, so the errno, or
    // the disk's answer when SQLite lost it, tells of those.
    const WriteFailure kept = failureOf(m_systemError);
    const WriteFailure system = kept == WriteFailure::other ? failureOf(m_diskAnswer) : kept;
    if (resultCode() == SQLITE_FULL || (system == WriteFailure::noSpace && !isReadError(m_resultCode)))
        return WriteFailure::noSpace;
    if (isReadError(m_resultCode))
        return WriteFailure::readError;
    if (resultCode() == SQLITE_BUSY || resultCode() == SQLITE_LOCKED)
        return WriteFailure::inUse;
    // SQLite opens a file that it may not write for reading, and says so only at the first write.
    if (resultCode() == SQLITE_READONLY)
        return WriteFailure::readOnly;
    if (resultCode() == SQLITE_PERM)
        return WriteFailure::notPermitted;
    // What SQLite said when neither the errno nor the disk says more: the disk answered a write, a sync or an opening
    // with an error.
    if (system == WriteFailure::other && resultCode() == SQLITE_IOERR)
        return WriteFailure::diskError;
    return system;
}

bool DatabaseError::indicatesDamage() const
{
    switch (resultCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTFOUND: return false;
    default: return true;
    }
}

Row::Row(sqlite3_stmt* statement)
    : m_statement(statement)
{
}

int Row::indexOf(std::string_view column) const
{
    int index = sqlite3_column_count(m_statement) - 1;
    while (index >= 0 && column != sqlite3_column_name(m_statement, index))
        --index;
    return index;
}

bool Row::isNull(int index) const
{
    return index < 0 || sqlite3_column_type(m_statement, index) == SQLITE_NULL;
}

void Row::fail(int index, const char* wanted) const
{
    if (index < 0)
        throw DatabaseError(SQLITE_MISMATCH, "a column is missing");
    throw DatabaseError(
        SQLITE_MISMATCH, std::string("column ") + sqlite3_column_name(m_statement, index) + " is not " + wanted);
}

void Row::decode(int index, QString& value) const
{
    if (isNull(index))
        fail(index, "a text");
    value = Unicode::fromLossyUtf8(textOf(m_statement, index));
}

void Row::decode(int index, qint64& value) const
{
    if (index < 0 || sqlite3_column_type(m_statement, index) != SQLITE_INTEGER)
        fail(index, "an integer");
    value = sqlite3_column_int64(m_statement, index);
}

void Row::decode(int index, double& value) const
{
    const int type = index < 0 ? SQLITE_NULL : sqlite3_column_type(m_statement, index);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        fail(index, "a number");
    value = sqlite3_column_double(m_statement, index);
}

void Row::decode(int index, bool& value) const
{
    value = get<qint64>(index) != 0;
}

void Row::decode(int index, Date& value) const
{
    const QByteArrayView text = index < 0 ? QByteArrayView() : textOf(m_statement, index);
    const auto date = Date::fromStoredText(QLatin1StringView(text.data(), text.size()));
    if (!date)
        fail(index, "a date");
    value = *date;
}

Statement::Statement(sqlite3_stmt* prepared, Release release)
    : m_prepared(prepared, std::move(release))
{
}

void Statement::check(int resultCode) const
{
    if (resultCode != SQLITE_OK)
        throwLastError(sqlite3_db_handle(m_prepared.get()));
}

void Statement::bind(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    check(sqlite3_bind_text64(
        m_prepared.get(), ++m_bound, bytes.constData(), quint64(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bindInteger(qint64 number)
{
    check(sqlite3_bind_int64(m_prepared.get(), ++m_bound, number));
}

void Statement::bind(std::nullopt_t)
{
    check(sqlite3_bind_null(m_prepared.get(), ++m_bound));
}

bool Statement::step()
{
    const int resultCode = sqlite3_step(m_prepared.get());
    if (resultCode != SQLITE_ROW && resultCode != SQLITE_DONE)
        check(resultCode);
    return resultCode == SQLITE_ROW;
}

Connection::Connection(const QString& nativePath, Access access, Seconds busyTimeout)
    : m_handle(nullptr, sqlite3_close_v2)
{
    // SQLite would take the empty name as the wish for a temporary database.
    if (nativePath.isEmpty())
        throw DatabaseError(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN));

    const int flags = access == Access::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* handle = nullptr;
    // Paths come resolved, so a link that is found at the file was put there since, and is never followed.
    const int resultCode =
        sqlite3_open_v2(nativePath.toUtf8(), &handle, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    m_handle.reset(handle);
    if (resultCode != SQLITE_OK)
        throwLastError(handle);
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, int(std::chrono::round<std::chrono::milliseconds>(busyTimeout).count()));
}

Connection::~Connection()
{
    for (const auto& [sql, prepared] : m_cache)
        sqlite3_finalize(prepared);
}

void Connection::distrustContent(int longestValue, int mostSteps)
{
    sqlite3* handle = m_handle.get();
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_drop_modules(handle, nullptr);
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, longestValue);
    const auto interrupt = [](void*) { return 1; };
    sqlite3_progress_handler(handle, mostSteps, interrupt, nullptr);
}

Statement Connection::prepare(std::string_view sql) const
{
    auto entry = m_cache.find(sql);
    if (entry == m_cache.end())
        entry = m_cache.emplace(sql, nullptr).first;

    sqlite3_stmt*& slot = entry->second;
    sqlite3_stmt* prepared = std::exchange(slot, nullptr);
    if (!prepared && sqlite3_prepare_v2(m_handle.get(), sql.data(), int(sql.size()), &prepared, nullptr) != SQLITE_OK)
        throwLastError(m_handle.get());
    return Statement(prepared, [&slot](sqlite3_stmt* finished) {
        sqlite3_reset(finished);
        sqlite3_clear_bindings(finished);
        // The slot is taken when the same query ran inside this one.
        sqlite3_finalize(std::exchange(slot, finished));
    });
}

void Connection::executeScript(const char* sql)
{
    if (sqlite3_exec(m_handle.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throwLastError(m_handle.get());
}

qint64 Connection::lastInsertedID() const
{
    return sqlite3_last_insert_rowid(m_handle.get());
}

int Connection::changes() const
{
    return sqlite3_changes(m_handle.get());
}

bool Connection::isReadOnly() const
{
    return sqlite3_db_readonly(m_handle.get(), "main") == 1;
}

bool Connection::isInTransaction() const
{
    return !sqlite3_get_autocommit(m_handle.get());
}

Connection::Transaction::Transaction(const Connection& connection, std::string_view begin)
    : m_connection(connection)
{
    connection.query(begin).step();
}

Connection::Transaction::~Transaction()
{
    // After some errors, such as a full disk, SQLite has rolled back by itself.
    if (m_connection.isInTransaction())
        sqlite3_exec(m_connection.m_handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Connection::Transaction::commit() const
{
    m_connection.query("COMMIT").step();
}

} // namespace halvorin
