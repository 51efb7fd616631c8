#include "base/Calendar.h"

#include <QDateTime>

namespace halvorin {

Calendar::Calendar(QTimeZone zone)
    : m_zone(std::move(zone))
{
}

Seconds Calendar::offsetAt(Date date) const
{
    return Seconds(m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(date.millisecondsSince1970(), Qt::UTC)));
}

DateParts Calendar::parts(Date date) const
{
    return DateParts::inUtc(date + offsetAt(date));
}

Date Calendar::date(const DateParts& parts) const
{
    const Date wall = parts.asUtc();
    const Seconds before = offsetAt(wall - 24h);
    const Seconds after = offsetAt(wall + 24h);
    const bool isPastTheChange =
        before != after && offsetAt(wall - before) != before && offsetAt(wall - after) == after;
    return wall - (isPastTheChange ? after : before);
}

Date Calendar::startOfDay(Date date) const
{
    return startOfDay(date, 0);
}

Date Calendar::startOfDay(Date date, int days) const
{
    const DateParts shown = parts(date);
    return this->date({shown.year, shown.month, shown.day + days});
}

Date Calendar::addingDays(Date date, int days) const
{
    DateParts shown = parts(date);
    shown.day += days;
    return this->date(shown);
}

Date Calendar::startOfWeek(Date date) const
{
    const int daysSinceMonday = (parts(date).weekday() + 5) % 7;
    return startOfDay(date, -daysSinceMonday);
}

bool Calendar::isSameDay(Date a, Date b) const
{
    const DateParts first = parts(a);
    const DateParts second = parts(b);
    return first.year == second.year && first.month == second.month && first.day == second.day;
}

} // namespace halvorin
