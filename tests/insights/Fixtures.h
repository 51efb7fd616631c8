#pragma once

#include "engine/Fmt.h"
#include "store/Records.h"
#include "support/Testing.h"

namespace halvorin::testing {

inline Fmt utc24()
{
    return {Calendar(), true};
}

inline Fmt utc12()
{
    return {Calendar(), false};
}

/// Its clocks go forward on 29 March 2026 and back on 25 October 2026, both Sundays.
inline Fmt berlin()
{
    return {Calendar(QTimeZone("Europe/Berlin")), true};
}

/// A time in UTC on a day of March 2026, whose 2nd is a Monday.
inline Date march(int day, const QString& time = "00:00")
{
    return utc(QString::asprintf("2026-03-%02d ", day) + time);
}

inline const Date now = march(12, "12:00");

inline MacText keyOf(const QString& app)
{
    return MacText("com.example." + app);
}

inline SensorSession session(const QString& app, const QString& sensor, Date started, std::optional<Seconds> length)
{
    SensorSession session{.bundleID = keyOf(app), .appName = MacText(app), .sensor = sensor, .started = started};
    if (length)
        session.ended = started + *length;
    return session;
}

inline PermissionRecord grant(const QString& app, TCCService service, Date firstSeen = {})
{
    return {.client = keyOf(app), .service = rawValue(service), .appName = MacText(app), .firstSeen = firstSeen};
}

inline PermissionRecord automation(const QString& app, const QString& target, Date firstSeen = {})
{
    PermissionRecord record = grant(app, TCCService::appleEvents, firstSeen);
    record.target = MacText(target);
    return record;
}

inline LoginItemRecord loginItem(const QString& owner, Date firstSeen = {})
{
    return {.label = keyOf(owner) + ".helper", .owner = MacText(owner), .firstSeen = firstSeen};
}

inline AlertRecord alert(AlertID id, const QString& state, const QString& app = "Quill", Date created = {})
{
    return {.id = id,
        .type = "permission",
        .appName = MacText(app),
        .detail = "can read all files.",
        .created = created,
        .state = state};
}

/// A copy with one field changed: with(grant(...), &PermissionRecord::baseline, true).
template <typename Record, typename Field>
Record with(Record record, Field Record::*field, std::type_identity_t<Field> value)
{
    record.*field = std::move(value);
    return record;
}

/// Several fields of a row as one text, so that a test can read like the table that it expects.
inline QString cells(const QStringList& fields)
{
    return fields.join(" | ");
}

} // namespace halvorin::testing
