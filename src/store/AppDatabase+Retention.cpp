/*
 * Removes old history by age or all of it at once. Both ways spare what still holds, such as
 * active permissions and present login items, and both can leave alerts as rows without text, so
 * that insertAlert still finds their keys taken.
 */
#include "store/AppDatabase.h"

namespace halvorin {

namespace {
constexpr auto erasedAtKey = "erased_at";
}

void AppDatabase::prune(Connection& db, Date cutoff, const Calendar& calendar)
{
    db.execute("DELETE FROM sensorSessions WHERE ended IS NOT NULL AND ended < ?", cutoff);
    db.execute("DELETE FROM netCounts WHERE hour < ?", cutoff);
    db.execute("DELETE FROM appEvents WHERE at < ?", cutoff);
    db.execute("DELETE FROM permissions WHERE revokedAt IS NOT NULL AND revokedAt < ?", cutoff);
    db.execute("DELETE FROM loginItems WHERE removedAt IS NOT NULL AND removedAt < ?", cutoff);
    // Days are texts such as 2024-03-09, which sort as dates do. A cutoff in the afternoon of
    // 2024-03-10 removes up to 2024-03-09 and keeps the 10th whole.
    db.execute("DELETE FROM coverage WHERE day < ?", dayKey(cutoff, calendar));
    // Alerts that are still new keep their text, however old they are.
    db.execute(
        "UPDATE alerts SET title = '', body = '', detail = '', appName = '' WHERE created < ? AND state != 'new'",
        cutoff);
}

void AppDatabase::eraseHistory(Date now) const
{
    // One transaction, so that a report never speaks of an erase that did not happen.
    write([&](Connection& db) {
        setMetaValue(db, erasedAtKey, now.isoText());
        eraseTables(db);
    });
    // SQLite refuses to vacuum inside a transaction, so this comes after the write has ended.
    m_writer->vacuum();
}

void AppDatabase::eraseTables(Connection& db)
{
    db.execute("DELETE FROM sensorSessions");
    db.execute("DELETE FROM netCounts");
    db.execute("DELETE FROM appEvents");
    db.execute("DELETE FROM permissions WHERE revokedAt IS NOT NULL");
    db.execute("DELETE FROM loginItems WHERE removedAt IS NOT NULL");
    db.execute("DELETE FROM coverage");
    // These rows go entirely, and their keys with them, so the same alerts can be raised again.
    for (const AlertType type : erasedAlertTypes)
        db.execute("DELETE FROM alerts WHERE type = ?", type);
    db.execute("DELETE FROM meta WHERE substr(key, 1, ?) = ?", quietRemotePrefix.size(), QString(quietRemotePrefix));
    db.execute("UPDATE alerts SET state = 'fine', title = '', body = '', detail = '', appName = '', "
               "resolvedAt = NULL, created = ?",
        Date());
    db.execute("UPDATE apps SET lastForeground = NULL");
}

std::optional<Date> AppDatabase::erasedAt(const Connection& db)
{
    return metaDate(db, erasedAtKey);
}

} // namespace halvorin
