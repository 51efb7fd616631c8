#pragma once

#include "base/Calendar.h"
#include "platform/Clock.h"

#include <QStringList>

namespace halvorin {

/// The one formatter of times, days, weeks, durations and counts. Its words are fixed English; only the choice of a
/// 12-hour or a 24-hour clock is the user's.
struct Fmt {
    Fmt(Calendar calendar, bool uses24Hour);
    /// As the user reads the time at this moment.
    explicit Fmt(const Clock& clock);

    /// "09:05" or "9:05 AM"
    QString time(Date date) const;
    /// "09" or "9 AM"; hours from 24 on wrap.
    QString hourLabel(int hour) const;
    /// "5 Jan"
    QString date(Date date) const;
    /// "Mon"
    QString weekday(Date date) const;
    /// "Mon 5 Jan"
    QString weekdayAndDate(Date date) const;
    /// "Mon 09:05"
    QString weekdayAndTime(Date date) const;
    /// "Today 14:02", within a week "Tue 14:02", then "5 Jan".
    QString dayLabel(Date date, Date now) const;
    /// "now", "12 minutes ago", "3 hours ago", then `dayLabel`.
    QString ago(Date date, Date now) const;
    /// For use inside a sentence: "just now", "12 minutes ago", "on Sun at 23:10", "on 5 Jan".
    QString relative(Date date, Date now) const;

    /// Monday 00:00 of the date's week.
    Date weekStart(Date date) const;
    /// "5 – 11 Jan", "29 Dec – 4 Jan"
    QString weekRange(Date start) const;
    /// "5 – 11 January 2026", "29 December – 4 January 2026"
    QString spanText(Date start) const;

    /// "under 1 s", "45 s", "12 min", "1 h 30 min"
    static QString duration(Seconds length);
    /// "+3 vs last week", "Same as last week"
    static QString weekDelta(qint64 current, qint64 previous);
    /// "no", "one" to "nine", then digits.
    static QString numberWord(qint64 number);
    /// "No requests", "1 request", "1,234 requests"; the digits are grouped by the user's locale.
    static QString requests(qint64 count);

    bool operator==(const Fmt&) const = default;

    Calendar calendar;
    bool uses24Hour;
};

/// "a", "a and b", "a, b and c"
QString listJoined(const QStringList& items);

/// The word that goes with a count: `one` for 1, otherwise `many`, which is by default `one` with an "s".
QString plural(qint64 count, const QString& one, const QString& many = {});
/// The count and its word: "1 app", "3 apps".
QString counted(qint64 count, const QString& one, const QString& many = {});

} // namespace halvorin
