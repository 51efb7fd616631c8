/*
 * Turns compile-time column lists into SQL text, bound values and decoded records. Each `tableOf`
 * specialization pairs column names with member pointers, and the functions in `Rows` walk that
 * one list to write a statement and to bind its values, so placeholders and values stay in the
 * same order. The key columns must come first in a list, because the WHERE clause of an update is
 * made from the first `keyCount` of them. Reading goes by column name instead, so the order of the
 * columns in the database may differ.
 */
#pragma once

// How records become rows and back. Each record's columns are listed here once.

#include "store/Connection.h"
#include "store/Records.h"

#include <sqlite3.h>

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace halvorin {

// Ties a column's name to the field that holds its value. The field's type is part of the column's
// type, and `fetchAll` uses it to choose what to decode.
template <typename Record, typename Value>
struct Column {
    const char* name;
    Value Record::*member;
};

// Lets `Column{"id", &AppEvent::id}` find both the record and the value type from the member
// pointer.
template <typename Record, typename Value>
Column(const char*, Value Record::*) -> Column<Record, Value>;

// The columns have different types, one for each field type, so they are held in a tuple and
// walked at compile time.
template <typename... Columns>
struct Table {
    constexpr Table(const char* tableName, size_t keyColumns, Columns... list)
        : name(tableName)
        , keyCount(keyColumns)
        , columns(list...)
    {
    }

    // Visits the columns from first to last, which the comma fold guarantees. One copy of the
    // visitor serves the whole walk, so a mutable lambda can advance an iterator from column to
    // column.
    template <typename Visitor>
    void forEachColumn(Visitor visit) const
    {
        std::apply([&](const auto&... column) { (visit(column), ...); }, columns);
    }

    static constexpr size_t columnCount = sizeof...(Columns);

    const char* name;
    /// The key is made of the first columns: `id`, or the columns of the table's primary key.
    size_t keyCount;
    std::tuple<Columns...> columns;
};

// A record type without a specialization gets a null pointer constant, so using it with the
// functions of `Rows` fails to compile.
template <typename Record>
inline constexpr std::nullptr_t tableOf = nullptr;

// clang-format off
template <>
inline constexpr Table tableOf<AppRecord>{"apps", 1,
    Column{"bundleID", &AppRecord::bundleID},
    Column{"name", &AppRecord::name},
    Column{"path", &AppRecord::path},
    Column{"firstSeen", &AppRecord::firstSeen},
    Column{"lastForeground", &AppRecord::lastForeground}};

template <>
inline constexpr Table tableOf<SensorSession>{"sensorSessions", 1,
    Column{"id", &SensorSession::id},
    Column{"bundleID", &SensorSession::bundleID},
    Column{"appName", &SensorSession::appName},
    Column{"sensor", &SensorSession::sensor},
    Column{"started", &SensorSession::started},
    Column{"ended", &SensorSession::ended},
    Column{"locked", &SensorSession::locked}};

// Client, service and target identify a grant together, so an update ends with "WHERE client = ?
// AND service = ? AND target = ?". Moving one of them behind `appName` would change which rows are
// matched.
template <>
inline constexpr Table tableOf<PermissionRecord>{"permissions", 3,
    Column{"client", &PermissionRecord::client},
    Column{"service", &PermissionRecord::service},
    Column{"target", &PermissionRecord::target},
    Column{"appName", &PermissionRecord::appName},
    Column{"firstSeen", &PermissionRecord::firstSeen},
    Column{"baseline", &PermissionRecord::baseline},
    Column{"revokedAt", &PermissionRecord::revokedAt}};

template <>
inline constexpr Table tableOf<LoginItemRecord>{"loginItems", 1,
    Column{"path", &LoginItemRecord::path},
    Column{"label", &LoginItemRecord::label},
    Column{"owner", &LoginItemRecord::owner},
    Column{"firstSeen", &LoginItemRecord::firstSeen},
    Column{"baseline", &LoginItemRecord::baseline},
    Column{"program", &LoginItemRecord::program},
    Column{"removedAt", &LoginItemRecord::removedAt}};

template <>
inline constexpr Table tableOf<KeyboardAppRecord>{"keyboardApps", 1,
    Column{"bundleID", &KeyboardAppRecord::bundleID},
    Column{"name", &KeyboardAppRecord::name},
    Column{"firstSeen", &KeyboardAppRecord::firstSeen},
    Column{"baseline", &KeyboardAppRecord::baseline},
    Column{"lastSeen", &KeyboardAppRecord::lastSeen}};

template <>
inline constexpr Table tableOf<NetHostRecord>{"netHosts", 2,
    Column{"bundleID", &NetHostRecord::bundleID},
    Column{"host", &NetHostRecord::host},
    Column{"firstSeen", &NetHostRecord::firstSeen},
    Column{"background", &NetHostRecord::background},
    Column{"baseline", &NetHostRecord::baseline}};

// The key is `id` alone. `dedupeKey` is an ordinary column here, so `save` does not look for an
// existing alert by it.
template <>
inline constexpr Table tableOf<AlertRecord>{"alerts", 1,
    Column{"id", &AlertRecord::id},
    Column{"type", &AlertRecord::type},
    Column{"dedupeKey", &AlertRecord::dedupeKey},
    Column{"bundleID", &AlertRecord::bundleID},
    Column{"appName", &AlertRecord::appName},
    Column{"title", &AlertRecord::title},
    Column{"body", &AlertRecord::body},
    Column{"detail", &AlertRecord::detail},
    Column{"settingsURL", &AlertRecord::settingsURL},
    Column{"created", &AlertRecord::created},
    Column{"state", &AlertRecord::state},
    Column{"resolvedAt", &AlertRecord::resolvedAt}};

template <>
inline constexpr Table tableOf<AppEvent>{"appEvents", 1,
    Column{"id", &AppEvent::id},
    Column{"bundleID", &AppEvent::bundleID},
    Column{"at", &AppEvent::at},
    Column{"text", &AppEvent::text},
    Column{"warn", &AppEvent::warn}};
// clang-format on

namespace Rows {

/// The records that `clauses` (WHERE, ORDER BY, LIMIT) select. One row that cannot be decoded fails them all.
template <typename Record, typename... Arguments>
std::vector<Record> fetchAll(const Connection& db, const std::string& clauses, const Arguments&... arguments)
{
    constexpr auto& table = tableOf<Record>;
    Statement statement = db.query(std::string("SELECT * FROM ") + table.name + " " + clauses, arguments...);
    // Taken once, before the first step: it reads whichever row the statement stands on.
    const Row row = statement.row();
    std::vector<Record> records;
    // Holds, for each listed column, its position in the result. SELECT * returns the columns in
    // the database's order, so the positions are looked up by name, once, at the first row. An
    // empty result looks up nothing.
    std::array<int, table.columnCount> indices{};
    while (statement.step()) {
        auto index = indices.begin();
        // The lambda advances its own copy, `next`, so `index` still points to the first entry
        // when the decoding below begins.
        if (records.empty())
            table.forEachColumn([&, next = index](const auto& column) mutable { *next++ = row.indexOf(column.name); });
        Record& record = records.emplace_back();
        table.forEachColumn([&]<typename Value>(const Column<Record, Value>& column) {
            record.*column.member = row.get<Value>(*index++);
        });
    }
    return records;
}

template <typename Record, typename... Arguments>
std::optional<Record> fetchOne(const Connection& db, const std::string& clauses, const Arguments&... arguments)
{
    // Adds its own limit, so `clauses` must not end with a LIMIT.
    auto records = fetchAll<Record>(db, clauses + " LIMIT 1", arguments...);
    return records.empty() ? std::nullopt : std::optional(std::move(records.front()));
}

/// The number of rows that `clauses` (WHERE) select.
template <typename Record, typename... Arguments>
qint64 count(const Connection& db, const std::string& clauses, const Arguments&... arguments)
{
    const std::string sql = std::string("SELECT count(*) FROM ") + tableOf<Record>.name + " " + clauses;
    return db.fetchValue<qint64>(sql, arguments...).value_or(0);
}

template <typename Record>
std::string insertStatement()
{
    std::string names, placeholders;
    tableOf<Record>.forEachColumn([&](const auto& column) {
        // Taken before the name is added, so the first column gets no comma in either list. For
        // `AppEvent` the result is "INSERT INTO appEvents (id, bundleID, at, text, warn) VALUES
        // (?, ?, ?, ?, ?)".
        const std::string separator = names.empty() ? "" : ", ";
        names += separator + column.name;
        placeholders += separator + "?";
    });
    return std::string("INSERT INTO ") + tableOf<Record>.name + " (" + names + ") VALUES (" + placeholders + ")";
}

/// Sets every column, the key's too, of the row with the record's key: the key's values are bound twice.
template <typename Record>
std::string updateStatement()
{
    // For `NetHostRecord` this gives five assignments, from "bundleID = ?" to "baseline = ?", and
    // then "WHERE bundleID = ? AND host = ?": seven placeholders in all.
    std::string assignments, condition;
    size_t position = 0;
    tableOf<Record>.forEachColumn([&](const auto& column) {
        assignments += std::string(assignments.empty() ? "" : ", ") + column.name + " = ?";
        if (position++ < tableOf<Record>.keyCount)
            condition += std::string(condition.empty() ? "" : " AND ") + column.name + " = ?";
    });
    return std::string("UPDATE ") + tableOf<Record>.name + " SET " + assignments + " WHERE " + condition;
}

/// Returns the number of rows changed.
template <typename Record>
int runUpdate(Connection& db, const Record& record)
{
    // Built once for each record type, at its first use, since the text depends on nothing but the
    // column list.
    static const std::string sql = updateStatement<Record>();
    constexpr auto& columns = tableOf<Record>.columns;
    // The index sequence numbers the key columns, 0 to 2 for a permission, so that their members
    // can be picked from the tuple at compile time.
    return [&]<size_t... key>(std::index_sequence<key...>)
    {
        return std::apply(
            [&](const auto&... column) {
                // All columns come first and the key's after them, matching SET before WHERE. The
                // key is bound from the same record, so an update cannot move a row to another
                // key.
                return db.execute(sql, record.*column.member..., record.*std::get<key>(columns).member...);
            },
            columns);
    }
    (std::make_index_sequence<tableOf<Record>.keyCount>());
}

/// Fails when the key is taken. Returns the record as stored: with the `id` the database gave it, if it has one.
template <typename Record>
Record insert(Connection& db, Record record)
{
    static const std::string sql = insertStatement<Record>();
    // Records without an `id` field skip this. For the others an `id` passed in is dropped, so
    // that the database assigns a new one.
    if constexpr (requires { record.id; })
        record.id.reset();
    std::apply([&](const auto&... column) { db.execute(sql, record.*column.member...); }, tableOf<Record>.columns);
    // Read directly after the insertion, before another one on this connection can change it.
    if constexpr (requires { record.id; })
        record.id = db.lastInsertedID();
    return record;
}

/// Replaces every column of the row with the record's key; fails when there is no such row.
template <typename Record>
void update(Connection& db, const Record& record)
{
    // SQLite also counts a matched row whose values stay the same, so zero means that the key was
    // not found.
    if (runUpdate(db, record) == 0)
        throw DatabaseError(SQLITE_NOTFOUND, std::string("no row of ") + tableOf<Record>.name + " has this key");
}

/// Replaces every column of the row with the record's key, or inserts the record when there is none.
template <typename Record>
void save(Connection& db, const Record& record)
{
    // A record whose `id` no longer has a row is inserted under a new `id`. That `id` is not
    // passed back; a caller that needs it uses `insert`.
    if (runUpdate(db, record) == 0)
        insert(db, record);
}

} // namespace Rows

} // namespace halvorin
