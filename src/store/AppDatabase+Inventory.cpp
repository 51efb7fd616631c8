/*
 * Keeps what is known of apps, permissions, login items, keyboard apps and the hosts that apps
 * connect to. A permission or login item that ends is not deleted here but given a date, and the
 * lists of active ones read the rows without that date. This is what lets later calls ask for
 * changes in a period or for earlier grants. Time ranges include their start and leave out their
 * end, so neighbouring periods never count a row twice for the same date.
 */
#include "base/Unicode.h"
#include "store/AppDatabase.h"
#include "store/Tables.h"

namespace halvorin {

// Merges a sighting into the stored record, and never replaces something known with something
// missing. An app first seen without a name goes by its bundle ID. Once "Notes" is stored, a later
// call with an empty name, or with the bundle ID as the name, leaves "Notes" in place.
void AppDatabase::noteApp(Connection& db, const MacText& bundleID, const MacText& name,
    const std::optional<MacText>& path, bool foreground, Date now)
{
    const auto stored = app(db, bundleID);
    // The first date is set only for a new record, so later sightings do not move it.
    AppRecord record = stored.value_or(AppRecord{.bundleID = bundleID, .name = bundleID, .firstSeen = now});
    if (!name.isEmpty() && name != bundleID)
        record.name = name;
    if (path)
        record.path = path;
    if (foreground)
        record.lastForeground = now;
    // Returning here keeps the "First seen" event to the call that creates the row.
    if (stored) {
        Rows::update(db, record);
        return;
    }
    Rows::insert(db, record);
    insertEvent(db, bundleID, now, "First seen", false);
}

std::optional<AppRecord> AppDatabase::app(const Connection& db, const MacText& bundleID)
{
    return Rows::fetchOne<AppRecord>(db, "WHERE bundleID = ?", bundleID);
}

// Sorts outside the database: the names are copied in the order of the records, and orderInLocale
// gives back positions in that list, which are therefore also positions in the list of apps.
std::vector<AppRecord> AppDatabase::allApps(const Connection& db)
{
    // SQLite would hand a collation each pair of names anew in UTF-16, which costs more than the comparison itself.
    auto apps = Rows::fetchAll<AppRecord>(db, "");
    QList<MacText> names;
    for (const AppRecord& app : apps)
        names.append(app.name);
    std::vector<AppRecord> sorted;
    sorted.reserve(apps.size());
    // Each record is moved out of its place, so this relies on every position coming up just once.
    for (const size_t place : MacText::orderInLocale(names))
        sorted.push_back(std::move(apps[place]));
    return sorted;
}

qint64 AppDatabase::appCount(const Connection& db)
{
    return db.fetchValue<qint64>("SELECT count(*) FROM apps").value_or(0);
}

std::vector<PermissionRecord> AppDatabase::activePermissions(const Connection& db)
{
    return Rows::fetchAll<PermissionRecord>(db, "WHERE revokedAt IS NULL");
}

// A baseline row was there from the start and is not reported as new, but its end is reported. For
// a range from day 1 to day 8, a baseline row first seen on day 3 is left out unless it was
// revoked in the range, and one revoked on day 8 belongs to the next range. A grant that began and
// ended within the range comes once.
std::vector<PermissionRecord> AppDatabase::permissionChanges(const Connection& db, Date from, Date to)
{
    return Rows::fetchAll<PermissionRecord>(db,
        "WHERE (NOT baseline AND firstSeen >= ?1 AND firstSeen < ?2) OR (revokedAt >= ?1 AND revokedAt < ?2)", from,
        to);
}

std::vector<PermissionRecord> AppDatabase::permissionsOfClient(const Connection& db, const MacText& client)
{
    return Rows::fetchAll<PermissionRecord>(db, "WHERE client = ? AND revokedAt IS NULL", client);
}

// Counts revoked grants as well, for as long as their rows are kept. Use activePermissions for
// what holds now.
bool AppDatabase::wasGranted(const Connection& db, const MacText& client, const QString& service, const MacText& target)
{
    return Rows::count<PermissionRecord>(db, "WHERE client = ? AND service = ? AND target = ?", client, service, target)
        > 0;
}

// The table has one row for each client, service and target, so a grant that comes back shares the
// row of the one revoked before.
void AppDatabase::savePermission(Connection& db, const PermissionRecord& permission)
{
    Rows::save(db, permission);
}

// Changes nothing when there is no such row. A second call replaces the earlier date.
void AppDatabase::markPermissionRevoked(
    Connection& db, Date date, const MacText& client, const QString& service, const MacText& target)
{
    db.execute("UPDATE permissions SET revokedAt = ? WHERE client = ? AND service = ? AND target = ?", date, client,
        service, target);
}

std::vector<LoginItemRecord> AppDatabase::activeLoginItems(const Connection& db)
{
    return Rows::fetchAll<LoginItemRecord>(db, "WHERE removedAt IS NULL");
}

std::vector<LoginItemRecord> AppDatabase::allLoginItems(const Connection& db)
{
    return Rows::fetchAll<LoginItemRecord>(db, "");
}

void AppDatabase::saveLoginItem(Connection& db, const LoginItemRecord& item)
{
    Rows::save(db, item);
}

// The row stays, so allLoginItems still returns the item while activeLoginItems does not.
void AppDatabase::markLoginItemRemoved(Connection& db, Date date, const MacText& path)
{
    db.execute("UPDATE loginItems SET removedAt = ? WHERE path = ?", date, path);
}

std::vector<KeyboardAppRecord> AppDatabase::keyboardApps(const Connection& db)
{
    return Rows::fetchAll<KeyboardAppRecord>(db, "");
}

void AppDatabase::saveKeyboardApp(Connection& db, const KeyboardAppRecord& app)
{
    Rows::save(db, app);
}

std::vector<NetHostRecord> AppDatabase::netHosts(const Connection& db, const MacText& bundleID)
{
    return Rows::fetchAll<NetHostRecord>(db, "WHERE bundleID = ?", bundleID);
}

// Hours without a stored count are absent from the result, not given as zero, so a caller that
// draws a full range must fill the gaps.
std::vector<AppDatabase::NetCount> AppDatabase::netCounts(
    const Connection& db, const MacText& bundleID, const QString& host, Date from, Date to)
{
    Statement rows = db.query(
        "SELECT hour, count FROM netCounts WHERE bundleID = ? AND host = ? AND hour >= ? AND hour < ? ORDER BY hour",
        bundleID, host, from, to);
    std::vector<NetCount> counts;
    while (rows.step())
        counts.push_back({rows.row().get<Date>("hour"), rows.row().get<qint64>("count")});
    return counts;
}

// Gives each app's busiest host, not its total. If an app has host a with 5 and host b with 12, a
// is entered first and b then replaces it, since the hash keeps one value for each key. Turning
// the order round would give the quietest host. Apps without counts in the range are absent.
QHash<MacText, QString> AppDatabase::netTotals(const Connection& db, Date from, Date to)
{
    // In rising order, so that an app's busiest host is the last to be entered.
    Statement rows = db.query("SELECT bundleID, host, SUM(count) AS total FROM netCounts "
                              "WHERE hour >= ? AND hour < ? GROUP BY bundleID, host ORDER BY total ASC",
        from, to);
    QHash<MacText, QString> busiest;
    while (rows.step())
        busiest.insert(rows.row().get<MacText>("bundleID"), rows.row().get<QString>("host"));
    return busiest;
}

} // namespace halvorin
