#pragma once

#include "base/Date.h"

#include <QTimeZone>

namespace halvorin {

/// The Gregorian calendar in one time zone, with weeks that start on Monday. It counts in days of the wall calendar,
/// so its answers hold across daylight-saving changes.
class Calendar {
public:
    explicit Calendar(QTimeZone zone = QTimeZone::utc());

    DateParts parts(Date date) const;
    /// The instant at which the wall clock shows `parts`: the first one when it shows them twice, and the time as
    /// far past the change when it skips them.
    Date date(const DateParts& parts) const;

    Date startOfDay(Date date) const;
    /// The same wall-clock time, `days` days later.
    Date addingDays(Date date, int days) const;
    /// The first instant of the day that lies `days` days after the date's.
    Date startOfDay(Date date, int days) const;
    /// Monday 00:00 of the date's week.
    Date startOfWeek(Date date) const;
    bool isSameDay(Date a, Date b) const;

    bool operator==(const Calendar&) const = default;

private:
    Seconds offsetAt(Date date) const;

    QTimeZone m_zone;
};

} // namespace halvorin
