/*
 * Keeps single facts as texts under keys in the meta table: the first run, the baselines and the
 * remotes kept quiet. The static methods work on a given connection and can be part of a larger
 * transaction, while the const members go through the database's own read and write.
 */
#include "store/AppDatabase.h"

namespace halvorin {

namespace {

constexpr auto firstRunKey = "first_run_at";

QString baselineKey(const QString& source)
{
    return "baseline_" + source;
}

} // namespace

std::optional<QString> AppDatabase::metaValue(const Connection& db, const QString& key)
{
    return db.fetchValue<QString>("SELECT value FROM meta WHERE key = ?", key);
}

std::optional<Date> AppDatabase::metaDate(const Connection& db, const QString& key)
{
    return Date::fromIsoText(metaValue(db, key).value_or(QString()));
}

void AppDatabase::setMetaValue(Connection& db, const QString& key, const QString& value)
{
    db.execute("INSERT INTO meta (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value", key,
        value);
}

bool AppDatabase::metaKeyExists(const QString& key) const
{
    return read(metaValue, key).has_value();
}

// The first call stores its date, and later calls return that one whatever they pass.
Date AppDatabase::firstRunDate(Date now) const
{
    if (const auto stored = read(metaDate, firstRunKey))
        return *stored;
    write(setMetaValue, firstRunKey, now.isoText());
    return now;
}

// Only the presence of the key counts. The date stored with it is not looked at.
bool AppDatabase::hasBaseline(const QString& source) const
{
    return metaKeyExists(baselineKey(source));
}

void AppDatabase::setBaseline(const QString& source, Date date) const
{
    write(setMetaValue, baselineKey(source), date.isoText());
}

bool AppDatabase::isRemoteQuiet(const MacText& bundleID) const
{
    const MacText key = MacText(quietRemotePrefix) + bundleID;
    return read([](const Connection& db,
                    const MacText& key) { return db.fetchValue<QString>("SELECT value FROM meta WHERE key = ?", key); },
        key)
        .has_value();
}

// The row's presence is the setting, so turning it off deletes the row. The name is kept as the
// value, for quietRemoteEntries to return and sort by.
void AppDatabase::setRemoteQuiet(Connection& db, bool quiet, const MacText& bundleID, const MacText& name)
{
    const MacText key = MacText(quietRemotePrefix) + bundleID;
    if (quiet)
        db.execute("INSERT INTO meta (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            key, name);
    else
        db.execute("DELETE FROM meta WHERE key = ?", key);
}

std::vector<QuietRemote> AppDatabase::quietRemoteEntries(const Connection& db)
{
    // The comparison is exact, where LIKE would treat an underscore or percent sign in the prefix
    // as a wildcard. The prefix is cut off again below, leaving the bundle ID.
    Statement rows = db.query("SELECT key, value FROM meta WHERE substr(key, 1, ?) = ? ORDER BY value",
        quietRemotePrefix.size(), QString(quietRemotePrefix));
    std::vector<QuietRemote> entries;
    while (rows.step())
        entries.push_back(
            {rows.row().get<MacText>("key").mid(quietRemotePrefix.size()), rows.row().get<MacText>("value")});
    return entries;
}

} // namespace halvorin
