// A migration that has shipped is never edited: the schema changes by adding another.

#include "store/AppDatabase.h"

namespace halvorin {

// The primary key is what the upserts in setMetaValue and setRemoteQuiet name as their conflict
// target.
void AppDatabase::migrationV1(Connection& db)
{
    db.executeScript("CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
}

// The keys carry rules that the queries count on. The unique dedupeKey allows one alert for each
// matter, and the three-part key of permissions allows one row for each grant. AUTOINCREMENT never
// gives a deleted row's id to a new one, so a higher id means a later insert, which the queries
// use to order rows of the same moment.
void AppDatabase::migrationV2(Connection& db)
{
    // The key of netCounts begins with the app and the host and ends with the hour, so the hours
    // of one host can be read as a range that is already in order.
    db.executeScript(R"(
        CREATE TABLE apps (
            bundleID TEXT PRIMARY KEY NOT NULL,
            name TEXT NOT NULL,
            path TEXT,
            firstSeen DATETIME NOT NULL,
            lastForeground DATETIME);

        CREATE TABLE sensorSessions (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            bundleID TEXT NOT NULL,
            appName TEXT NOT NULL,
            sensor TEXT NOT NULL,
            started DATETIME NOT NULL,
            ended DATETIME,
            locked BOOLEAN NOT NULL);
        CREATE INDEX sensorSessions_on_started ON sensorSessions (started);

        CREATE TABLE permissions (
            client TEXT NOT NULL,
            service TEXT NOT NULL,
            target TEXT NOT NULL,
            appName TEXT NOT NULL,
            firstSeen DATETIME NOT NULL,
            baseline BOOLEAN NOT NULL,
            revokedAt DATETIME,
            PRIMARY KEY (client, service, target));

        CREATE TABLE loginItems (
            path TEXT PRIMARY KEY NOT NULL,
            label TEXT NOT NULL,
            owner TEXT NOT NULL,
            firstSeen DATETIME NOT NULL,
            baseline BOOLEAN NOT NULL);

        CREATE TABLE keyboardApps (
            bundleID TEXT PRIMARY KEY NOT NULL,
            name TEXT NOT NULL,
            firstSeen DATETIME NOT NULL,
            baseline BOOLEAN NOT NULL);

        CREATE TABLE netHosts (
            bundleID TEXT NOT NULL,
            host TEXT NOT NULL,
            firstSeen DATETIME NOT NULL,
            background BOOLEAN NOT NULL,
            baseline BOOLEAN NOT NULL,
            PRIMARY KEY (bundleID, host));

        CREATE TABLE netCounts (
            bundleID TEXT NOT NULL,
            host TEXT NOT NULL,
            hour DATETIME NOT NULL,
            count INTEGER NOT NULL,
            PRIMARY KEY (bundleID, host, hour));

        CREATE TABLE alerts (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            type TEXT NOT NULL,
            dedupeKey TEXT NOT NULL UNIQUE,
            bundleID TEXT NOT NULL,
            appName TEXT NOT NULL,
            title TEXT NOT NULL,
            body TEXT NOT NULL,
            detail TEXT NOT NULL,
            settingsURL TEXT,
            created DATETIME NOT NULL,
            state TEXT NOT NULL);
        CREATE INDEX alerts_on_created ON alerts (created);

        CREATE TABLE appEvents (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            bundleID TEXT NOT NULL,
            at DATETIME NOT NULL,
            text TEXT NOT NULL,
            warn BOOLEAN NOT NULL);
        CREATE INDEX appEvents_on_bundleID ON appEvents (bundleID);
    )");
}

// The column allows NULL because SQLite can add a NOT NULL column only with a default that is not
// null. Items stored earlier have no program until they are saved again.
void AppDatabase::migrationV3(Connection& db)
{
    db.executeScript("ALTER TABLE loginItems ADD COLUMN program TEXT");
}

// Rows from before this step get NULL in both new columns, so older alerts count as unresolved and
// older login items as still present. The two-part key of coverage is what lets markCoverage
// ignore a repeated mark.
void AppDatabase::migrationV4(Connection& db)
{
    db.executeScript(R"(
        ALTER TABLE alerts ADD COLUMN resolvedAt DATETIME;
        ALTER TABLE loginItems ADD COLUMN removedAt DATETIME;
        CREATE TABLE coverage (day TEXT NOT NULL, source TEXT NOT NULL, PRIMARY KEY (day, source));
    )");
}

// Keyboard apps stored before this step have no date here, so a reader must allow for NULL.
void AppDatabase::migrationV5(Connection& db)
{
    db.executeScript("ALTER TABLE keyboardApps ADD COLUMN lastSeen DATETIME");
}

// SQLite uses a partial index only for queries whose conditions imply its own, so a search for
// open sessions must keep "ended IS NULL" in its text, as endSession does. A session leaves the
// index when its end is set.
void AppDatabase::migrationV6(Connection& db)
{
    // The few open sessions, which every sensor change looks for, without a walk through all that ever were.
    db.executeScript("CREATE INDEX sensorSessions_open ON sensorSessions (bundleID, sensor) WHERE ended IS NULL");
}

// The second column also gives eventsOfApp its order by date, without a separate sort by that
// column.
void AppDatabase::migrationV7(Connection& db)
{
    // An app's events at one moment, which taking over an older history asks for each of its events, are found
    // without a walk through all of that app's events. The index on the app alone has become part of this one.
    db.executeScript(R"(
        CREATE INDEX appEvents_on_bundleID_at ON appEvents (bundleID, at);
        DROP INDEX appEvents_on_bundleID;
    )");
}

} // namespace halvorin
