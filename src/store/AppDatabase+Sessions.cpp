/*
 * Records when apps use a sensor, and on which days each source was watched. A session is open
 * while its end is NULL: startSession writes it so, and endSession or closeOpenSessions fills in
 * the end. Queries over a period count an open session as reaching to its end.
 */
#include "store/AppDatabase.h"
#include "store/Tables.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace halvorin {

SensorSession AppDatabase::startSession(Connection& db, const Attribution& attribution, Date started, bool locked)
{
    return Rows::insert(db,
        SensorSession{
            .bundleID = attribution.bundleID,
            .appName = attribution.name,
            .sensor = rawValue(attribution.sensor),
            .started = started,
            .locked = locked,
        });
}

// Ends the open session that started last, and gives nothing when none is open. If the same app
// and sensor have several, the earlier ones stay open.
std::optional<SensorSession> AppDatabase::endSession(Connection& db, const Attribution& attribution, Date at)
{
    auto session =
        Rows::fetchOne<SensorSession>(db, "WHERE bundleID = ? AND sensor = ? AND ended IS NULL ORDER BY started DESC",
            attribution.bundleID, attribution.sensor);
    if (session) {
        session->ended = at;
        Rows::update(db, *session);
    }
    return session;
}

// With two values, SQLite's max gives the larger one, so no session ends before it began: one
// started at 10:00 and closed with 09:55 ends at 10:00.
void AppDatabase::closeOpenSessions(Connection& db, Date at)
{
    db.execute("UPDATE sensorSessions SET ended = max(started, ?) WHERE ended IS NULL", at);
}

std::vector<SensorSession> AppDatabase::openLockedSessions(const Connection& db)
{
    return Rows::fetchAll<SensorSession>(db, "WHERE ended IS NULL AND locked");
}

// Nearly every session started before `to`, so one pass over the table beats going through the index on `started`.
// The plus signs tell SQLite so, and have it compare the stored texts as they are: through a date column's numeric
// affinity it would try to read the bound date as a number at every row.

std::vector<SensorSession> AppDatabase::sessions(const Connection& db, Date from, Date to)
{
    // Finds every session that overlaps the range, not just those that began in it. For 10:00 to
    // 12:00, one from 09:00 to 11:00 is included, as is one that ended at 10:00 exactly, but not
    // one that started at 12:00.
    return Rows::fetchAll<SensorSession>(
        db, "WHERE (ended IS NULL OR +ended >= ?) AND +started < ? ORDER BY +started, id", from, to);
}

std::vector<SensorSession> AppDatabase::sessionsOfApp(const Connection& db, const MacText& bundleID, Date from, Date to)
{
    return Rows::fetchAll<SensorSession>(db,
        "WHERE bundleID = ? AND (ended IS NULL OR +ended >= ?) AND +started < ? ORDER BY +started DESC, id DESC",
        bundleID, from, to);
}

std::vector<SensorSession> AppDatabase::sessionsBehindAlerts(
    const Connection& db, const QSet<MacText>& screenApps, const QSet<MacText>& lockedApps)
{
    // Each set is passed as one JSON text, so the query stays the same for any number of apps. An
    // empty set becomes an empty array, which matches no row.
    const auto list = [](const QSet<MacText>& apps) {
        QJsonArray array;
        for (const MacText& app : apps)
            array.append(app.toJson());
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    };
    return Rows::fetchAll<SensorSession>(db,
        "WHERE (sensor = ? AND bundleID IN (SELECT value FROM json_each(?))) "
        "OR (locked AND bundleID IN (SELECT value FROM json_each(?))) ORDER BY +started DESC, id DESC",
        Sensor::screen, list(screenApps), list(lockedApps));
}

void AppDatabase::markCoverage(Connection& db, const QString& day, const QString& source)
{
    db.execute("INSERT OR IGNORE INTO coverage (day, source) VALUES (?, ?)", day, source);
}

QHash<QString, QSet<QString>> AppDatabase::coverage(const Connection& db, const QStringList& days)
{
    const QSet<QString> wanted(days.begin(), days.end());
    QHash<QString, QSet<QString>> sources;
    // Reads the whole table and picks out the wanted days here. A day without any mark is absent
    // from the result, not present with an empty set.
    for (Statement rows = db.query("SELECT day, source FROM coverage"); rows.step();) {
        if (const QString day = rows.row().get<QString>("day"); wanted.contains(day))
            sources[day].insert(rows.row().get<QString>("source"));
    }
    return sources;
}

} // namespace halvorin
