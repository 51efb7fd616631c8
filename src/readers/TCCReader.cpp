/*
 * Reads the privacy grants from the system's and the user's TCC databases and joins them into one
 * list. `readAll` calls `read` for each path; `read` checks the files on disk before SQLite opens
 * them, then has `fetchGrants` look at the table's columns, build a query that fits them and
 * decode row by row. Database errors travel up as exceptions and become a `TCCError` in `read`, so
 * a reading is a full list or an error, not part of a list.
 */
#include "readers/TCCReader.h"

#include "base/Unicode.h"
#include "readers/Clipping.h"
#include "store/Connection.h"

#include <algorithm>
#include <array>

namespace halvorin {

// A later field decides only between keys that are equal in those before it, so the keys of one
// client stand together.
bool PermissionKey::sortsBefore(const PermissionKey& a, const PermissionKey& b)
{
    if (const auto order = a.client.compare(b.client); order != 0)
        return order < 0;
    if (const auto order = Unicode::compare(a.service, b.service); order != 0)
        return order < 0;
    return a.target.compare(b.target) < 0;
}

namespace TCCReader {

namespace {

constexpr auto databasePath = "/Library/Application Support/com.apple.TCC/TCC.db";
constexpr Seconds busyTimeout = 2s;

// A real database has some hundred short rows.
constexpr qint64 largestFile = 256 << 20;
constexpr size_t mostGrants = 20'000;
constexpr int longestValue = 16 << 10;
constexpr int mostSteps = 1'000'000;

TCCError errorFor(std::error_code error)
{
    // macOS reports a file kept back by privacy protection as "operation not permitted" and one
    // closed by its mode as "permission denied"; both count as unreadable, not as missing.
    if (error == std::errc::operation_not_permitted || error == std::errc::permission_denied)
        return TCCError::unreadable;
    return isAbsence(error) ? TCCError::missing : TCCError::failed;
}

std::optional<TCCError> precheck(const QString& path, const Files& files)
{
    if (const auto error = files.checkReadable(path))
        return errorFor(error);

    // SQLite opens the database's companions too, and would wait for ever on a pipe.
    const QString resolved = files.resolvingLinks(path);
    // The empty suffix stands for the database itself. The companions are looked for beside the
    // file that a link leads to.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const auto file = files.info(resolved + suffix);
        // A file without info passes, since the companions exist only at times.
        if (file && (file->kind != FileInfo::Kind::regular || file->size > largestFile))
            return TCCError::failed;
    }
    return std::nullopt;
}

/// None when there is no such table. Generated columns, which are programs, are not listed.
QStringList accessColumns(const Connection& db)
{
    QStringList names;
    if (!db.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'access' COLLATE NOCASE").step())
        return names;
    for (Statement columns = db.query("PRAGMA table_info(access)"); columns.step();)
        names.append(columns.row().get<QString>("name"));
    return names;
}

std::string grantsQuery(const QStringList& columns)
{
    // A literal takes the place of an absent optional column, so the result has the same six
    // columns in the same order under either schema.
    const auto columnOr = [&](const char* name, const char* fallback) {
        return QString(columns.contains(name) ? name : fallback);
    };
    QStringList services;
    for (const TCCService service : allCases<TCCService>)
        services.append('\'' + rawValue(service) + '\'');
    return QString("SELECT service, client, client_type, auth_value, %1 AS target, %2 AS modified\n"
                   "FROM access WHERE service IN (%3)")
        .arg(columnOr("indirect_object_identifier", "''"), columnOr("last_modified", "NULL"), services.join(','))
        .toStdString();
}

/// A value of the wrong type throws: to pass over the row would hide a grant without a word.
std::optional<TCCGrant> decodeGrant(const Row& row)
{
    // Must keep the order of the SELECT in `grantsQuery`, as values are fetched by position.
    enum Column { service, client, clientType, authValue, target, modified };
    // NULL reads as empty text here and as 0 below, so a row without a client is skipped and one
    // without a decision is not granted.
    const auto text = [&](Column column) { return row.get<std::optional<QString>>(column).value_or(QString()); };
    const auto integer = [&](Column column) { return row.get<std::optional<qint64>>(column).value_or(0); };

    const auto watched = fromRawValue<TCCService>(text(service));
    const QString app = text(client);
    if (!watched || app.isEmpty())
        return std::nullopt;

    const QString controlled = watched == TCCService::appleEvents ? text(target) : QString();
    const qint64 decision = integer(authValue);
    const auto seconds = row.get<std::optional<double>>(modified);
    // `wholeClient` is filled only when clipping changed the client, as two long clients may share
    // a clipped key.
    const QString key = clippedKey(app);
    return TCCGrant{
        .client = MacText(key),
        .clientIsPath = integer(clientType) == 1,
        .service = *watched,
        .target = controlled == u"UNUSED" ? MacText() : MacText(clippedKey(controlled)),
        .granted = decision == 2 || decision == 3,
        .modified = seconds ? std::optional(Date::fromSeconds(*seconds)) : std::nullopt,
        .wholeClient = key == app ? std::nullopt : std::optional(MacText(app)),
    };
}

TCCReading fetchGrants(const Connection& db)
{
    const QStringList columns = accessColumns(db);
    // A missing table gives no columns and so ends here too.
    for (const char* required : {"service", "client", "client_type", "auth_value"}) {
        if (!columns.contains(required))
            return TCCError::unsupportedSchema;
    }

    std::vector<TCCGrant> grants;
    for (Statement rows = db.query(grantsQuery(columns)); rows.step();) {
        if (auto grant = decodeGrant(rows.row()))
            grants.push_back(std::move(*grant));
        // Counts decoded grants, not rows: 20,000 pass, and one more fails the whole reading.
        if (grants.size() > mostGrants)
            return TCCError::failed;
    }
    return grants;
}

} // namespace

TCCReading read(const QString& path, const Files& files)
{
    if (const auto error = precheck(path, files))
        return *error;
    try {
        Connection db(files.nativePath(path), Connection::Access::readOnly, busyTimeout);
        // Comes before the first query, so that the limits are set when the schema is read.
        db.distrustContent(longestValue, mostSteps);
        return db.read(fetchGrants);
    } catch (const DatabaseError&) {
        return TCCError::failed;
    }
}

TCCReading readAll(const Files& files)
{
    TCCReading system = read(databasePath, files);
    TCCReading user = read(files.home() + databasePath, files);
    // When both readings fail, the system's error is the one returned.
    if (!system)
        return system;
    if (!user)
        return user;
    std::ranges::move(*user, std::back_inserter(*system));
    return system;
}

} // namespace TCCReader

} // namespace halvorin
