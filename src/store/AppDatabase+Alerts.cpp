/*
 * Stores the alerts, finds them again by their dedupeKey, and writes the event history of each app
 * beside them. The key is what ties the methods together: insertAlert refuses one that is taken,
 * and the resolving methods find rows by a whole key or by its beginning. An alert with an empty
 * title is one whose text has been cleared: the lists leave it out, but its row still holds the
 * key. The methods work on the connection they are given and open no transaction, so a caller can
 * combine several in one.
 */
#include "store/AppDatabase.h"
#include "store/Tables.h"

namespace halvorin {

namespace {

// The prefix "a:" finds "a:", "a:1" and "a:zz", but not "a;", whose second byte already sorts
// after the colon. Resolved alerts and those without text are found too.
std::vector<AlertID> alertsWithPrefix(const Connection& db, const MacText& prefix)
{
    // A range, so that the key's index serves. Keys compare as bytes, and no UTF-8 text holds the byte FF.
    return db.fetchValues<AlertID>(
        "SELECT id FROM alerts WHERE dedupeKey >= ?1 AND dedupeKey < ?1 || CAST(x'FF' AS TEXT) ORDER BY id", prefix);
}

// The key is unique in the table, so this gives one id at most. It is a list so that resolve can
// take either search's result.
std::vector<AlertID> alertsWithKey(const Connection& db, const MacText& key)
{
    return db.fetchValues<AlertID>("SELECT id FROM alerts WHERE dedupeKey = ?", key);
}

// With a date, each alert is marked resolved, and those still new become reviewed. Without one,
// the mark is taken off again, no state changes and the result is empty. Given alerts 4 (new) and
// 7 (fine) and a date, both are marked but only 4 is returned.
std::vector<AlertID> resolve(Connection& db, const std::vector<AlertID>& ids, std::optional<Date> date)
{
    std::vector<AlertID> reviewed;
    for (const AlertID id : ids) {
        db.execute("UPDATE alerts SET resolvedAt = ? WHERE id = ?", date, id);
        // The condition on the state is part of the update, so a state other than new is left as
        // it is, and the number of changed rows tells whether this call made the change.
        if (date && db.execute("UPDATE alerts SET state = 'reviewed' WHERE id = ? AND state = 'new'", id) > 0)
            reviewed.push_back(id);
    }
    return reviewed;
}

} // namespace

// Gives nothing when the key is taken, even by an alert that is resolved or has lost its text: the
// same matter is not raised twice. Checking first also keeps the insert from failing on the unique
// column.
std::optional<AlertRecord> AppDatabase::insertAlert(Connection& db, const AlertDraft& draft, Date now, AlertState state)
{
    if (Rows::count<AlertRecord>(db, "WHERE dedupeKey = ?", draft.dedupeKey) > 0)
        return std::nullopt;
    AlertRecord record = Rows::insert(db,
        AlertRecord{
            .type = rawValue(draft.type),
            .dedupeKey = draft.dedupeKey,
            .bundleID = draft.bundleID,
            .appName = draft.appName,
            .title = draft.title,
            .body = draft.body,
            .detail = draft.detail,
            .settingsURL = draft.settingsURL,
            .created = now,
            .state = rawValue(state),
        });
    // The event carries the same moment as the alert. A draft without an app has no history to be
    // written to.
    if (!draft.bundleID.isEmpty())
        insertEvent(db, draft.bundleID, now, draft.eventText(), true);
    return record;
}

std::optional<AlertRecord> AppDatabase::alert(const Connection& db, AlertID id)
{
    return Rows::fetchOne<AlertRecord>(db, "WHERE id = ?", id);
}

std::vector<AlertRecord> AppDatabase::alerts(const Connection& db, const AlertFilter& filter)
{
    // From a date on, the index on `created` leads to the few alerts since; without one, the plus signs keep SQLite
    // from walking the whole table through it.
    const std::string dates = filter.from ? "created >= ?2 AND created < ?3" : "+created >= ?2 AND +created < ?3";
    // The values are bound by number, so both forms of the date range must keep ?2 for the start
    // and ?3 for the end. The start is included and the end is not. Alerts of the same moment are
    // ordered by id, the later one first.
    return Rows::fetchAll<AlertRecord>(db,
        "WHERE title != '' AND (?1 IS NULL OR state = ?1) AND " + dates + " ORDER BY +created DESC, id DESC",
        filter.state, filter.from.value_or(Date::distantPast()), filter.to.value_or(Date::distantFuture()));
}

std::vector<AlertRecord> AppDatabase::alertsOfApp(const Connection& db, const MacText& bundleID)
{
    return Rows::fetchAll<AlertRecord>(
        db, "WHERE bundleID = ? AND title != '' ORDER BY +created DESC, id DESC", bundleID);
}

// Returns the alerts that went from new to reviewed, not all that matched the prefix.
std::vector<AlertID> AppDatabase::resolveAlerts(Connection& db, const MacText& prefix, std::optional<Date> date)
{
    return resolve(db, alertsWithPrefix(db, prefix), date);
}

std::vector<AlertID> AppDatabase::resolveAlertWithKey(Connection& db, const MacText& key, std::optional<Date> date)
{
    return resolve(db, alertsWithKey(db, key), date);
}

void AppDatabase::setAlertState(Connection& db, AlertState state, AlertID id)
{
    db.execute("UPDATE alerts SET state = ? WHERE id = ?", state, id);
}

// The condition on the title keeps an alert whose text was cleared from getting text again. For
// such an alert, as for an unknown key, the result is empty. The state and the title stay as they
// were.
std::optional<AlertRecord> AppDatabase::updateAlertText(
    Connection& db, const MacText& body, const MacText& detail, const MacText& key)
{
    db.execute("UPDATE alerts SET body = ?, detail = ? WHERE dedupeKey = ? AND title != ''", body, detail, key);
    return Rows::fetchOne<AlertRecord>(db, "WHERE dedupeKey = ? AND title != ''", key);
}

bool AppDatabase::hasAlertWithPrefix(const Connection& db, const MacText& prefix)
{
    return !alertsWithPrefix(db, prefix).empty();
}

void AppDatabase::insertEvent(Connection& db, const MacText& bundleID, Date date, const MacText& text, bool warn)
{
    Rows::insert(db, AppEvent{.bundleID = bundleID, .at = date, .text = text, .warn = warn});
}

// Newest first, with the id deciding between events of one moment. SQLite takes a negative limit
// as no limit.
std::vector<AppEvent> AppDatabase::eventsOfApp(const Connection& db, const MacText& bundleID, int limit)
{
    return Rows::fetchAll<AppEvent>(db, "WHERE bundleID = ? ORDER BY at DESC, id DESC LIMIT ?", bundleID, limit);
}

} // namespace halvorin
