/*
 * Builds the English texts for times, dates, ages, durations and counts. The members that take a
 * `Date` split it with the stored calendar and share the helpers above them. `relative` hands
 * recent dates to `ago`, which hands those a day or more old to `dayLabel`, so a change to one
 * shows in the others. The texts for durations and counts need no calendar.
 */
#include "engine/Fmt.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace halvorin {

namespace {

// Sunday must stay first, since `weekday()` counts from 1 and is used here less one.
constexpr std::array weekdayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array monthNames = {"January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"};
constexpr std::array numberWords = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// Elapsed time, 168 hours, not seven calendar days.
constexpr Seconds oneWeek = std::chrono::weeks(1);

// Reports format times and dates by the thousand, for which QString::asprintf is slow enough to show.

/// `number` in decimal, with leading zeros up to `width` digits.
void appendDecimal(QString& text, int number, qsizetype width = 1)
{
    const QString digits = QString::number(number);
    // Pads but does not cut: with width 2, 7 becomes 07 and 123 stays as it is.
    for (qsizetype zeros = width - digits.size(); zeros > 0; --zeros)
        text += u'0';
    text += digits;
}

QString dayWithMonth(const DateParts& parts, QLatin1StringView month)
{
    QString text;
    appendDecimal(text, parts.day);
    text += u' ';
    text += month;
    return text;
}

QLatin1StringView monthName(const DateParts& parts)
{
    return QLatin1StringView(monthNames[size_t(parts.month - 1)]);
}

QString dayAndMonth(const DateParts& parts)
{
    return dayWithMonth(parts, monthName(parts));
}

QString dayAndShortMonth(const DateParts& parts)
{
    return dayWithMonth(parts, monthName(parts).first(3));
}

/// The first day names its month only when the last day lies in another.
QString range(const DateParts& first, const DateParts& last, QString (*dayText)(const DateParts&))
{
    // Comparing months without years is enough, since the callers pass days that lie six apart. It
    // gives "6 – 12 May" within a month and "28 Apr – 4 May" across two.
    return (first.month == last.month ? QString::number(first.day) : dayText(first)) + " – " + dayText(last);
}

int onTwelveHourDial(int hour)
{
    // Hours 0 and 12 both show as 12, and 13 as 1.
    return hour % 12 == 0 ? 12 : hour % 12;
}

const char* dayPeriod(int hour)
{
    return hour < 12 ? "AM" : "PM";
}

} // namespace

Fmt::Fmt(Calendar calendar, bool uses24Hour)
    : calendar(std::move(calendar))
    , uses24Hour(uses24Hour)
{
}

Fmt::Fmt(const Clock& clock)
    : Fmt(clock.calendar(), clock.uses24Hour())
{
}

QString Fmt::time(Date date) const
{
    const DateParts parts = calendar.parts(date);
    QString text;
    // The hour is padded only on the 24-hour clock: 09:05, but 9:05 AM.
    appendDecimal(text, uses24Hour ? parts.hour : onTwelveHourDial(parts.hour), uses24Hour ? 2 : 1);
    text += u':';
    appendDecimal(text, parts.minute, 2);
    if (!uses24Hour) {
        text += u' ';
        text += QLatin1StringView(dayPeriod(parts.hour));
    }
    return text;
}

QString Fmt::hourLabel(int hour) const
{
    // Hour 24, the end of a day, gets the label of midnight: 00 or 12 AM.
    hour %= 24;
    if (uses24Hour)
        return QString::asprintf("%02d", hour);
    return QString::asprintf("%d %s", onTwelveHourDial(hour), dayPeriod(hour));
}

QString Fmt::date(Date date) const
{
    return dayAndShortMonth(calendar.parts(date));
}

QString Fmt::weekday(Date date) const
{
    return weekdayNames[size_t(calendar.parts(date).weekday() - 1)];
}

QString Fmt::weekdayAndDate(Date date) const
{
    // `this->` is needed because the parameter hides the method of the same name.
    return weekday(date) + " " + this->date(date);
}

QString Fmt::weekdayAndTime(Date date) const
{
    return weekday(date) + " " + time(date);
}

QString Fmt::dayLabel(Date date, Date now) const
{
    if (calendar.isSameDay(date, now))
        return "Today " + time(date);
    // Below a week the weekday is unambiguous, since the same weekday as today can only be last
    // week's once today has been ruled out. From exactly seven days on, the date stands without a
    // time.
    return now - date < oneWeek ? weekdayAndTime(date) : this->date(date);
}

QString Fmt::ago(Date date, Date now) const
{
    const Seconds age = now - date;
    // A date in the future has a negative age and also reads as "now".
    if (age < 1min)
        return "now";
    // Whole units are cut, not rounded: 119 s is "1 minute ago" and 90 minutes are "1 hour ago".
    if (age < 1h)
        return counted(qint64(age / 1min), "minute") + " ago";
    if (age < 24h)
        return counted(qint64(age / 1h), "hour") + " ago";
    return dayLabel(date, now);
}

QString Fmt::relative(Date date, Date now) const
{
    const Seconds age = now - date;
    if (age < 1min)
        return "just now";
    const bool isToday = calendar.isSameDay(date, now);
    // Past an hour, only today's dates are given as an age. At 09:00, 23:00 of the evening before
    // is ten hours old but reads "on Mon at 23:00".
    if (age < 1h || (isToday && age < 24h))
        return ago(date, now);
    // The day on which daylight-saving time ends is longer than 24 hours.
    if (isToday)
        return "today at " + time(date);
    return "on " + (age < oneWeek ? weekday(date) + " at " + time(date) : this->date(date));
}

Date Fmt::weekStart(Date date) const
{
    return calendar.startOfWeek(date);
}

QString Fmt::weekRange(Date start) const
{
    // Six days on is the last day of the week, so both ends are included.
    return range(calendar.parts(start), calendar.parts(calendar.addingDays(start, 6)), dayAndShortMonth);
}

QString Fmt::spanText(Date start) const
{
    const DateParts last = calendar.parts(calendar.addingDays(start, 6));
    // The year is that of the last day, so a week that crosses New Year carries the new one.
    return range(calendar.parts(start), last, dayAndMonth) + " " + QString::number(last.year);
}

QString Fmt::duration(Seconds length)
{
    // Rounded before the comparisons: 0.4 s is "under 1 s", and 59.6 s becomes 60 and so "1 min".
    const long long seconds = std::llround(length.count());
    if (seconds < 1)
        return "under 1 s";
    if (seconds < 60)
        return QString::asprintf("%lld s", seconds);
    // Rounded to the nearest minute before hours are split off, so 3570 s gives 60 minutes and
    // reads "1 h", not "60 min".
    const long long minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return QString::asprintf("%lld min", minutes);
    if (minutes % 60 == 0)
        return QString::asprintf("%lld h", minutes / 60);
    return QString::asprintf("%lld h %lld min", minutes / 60, minutes % 60);
}

QString Fmt::weekDelta(qint64 current, qint64 previous)
{
    if (current == previous)
        return "Same as last week";
    // The sign is written by hand, as a true minus, so the number itself must be absolute: 5 after
    // 8 gives "−3 vs last week".
    return (current > previous ? "+" : "\u2212") + QString::number(std::abs(current - previous)) + " vs last week";
}

QString Fmt::numberWord(qint64 number)
{
    // The index is the number itself, so zero is "no" and nine the last word; 10 and negative
    // numbers appear as digits.
    return number >= 0 && number < std::ssize(numberWords) ? numberWords[size_t(number)] : QString::number(number);
}

QString Fmt::requests(qint64 count)
{
    if (count == 0)
        return "No requests";
    // The digits are grouped as the user's locale groups them (1,23,456 in India), but always with commas.
    QLocale locale;
    // The C locale omits the separators by default, and then there would be nothing to turn into
    // commas.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(count).replace(locale.groupSeparator(), ",") + " " + plural(count, "request");
}

QString listJoined(const QStringList& items)
{
    // `value(0)` gives an empty text for an empty list, where `first()` would not be allowed.
    // Three items read "A, B and C".
    if (items.size() < 2)
        return items.value(0);
    return items.first(items.size() - 1).join(", ") + " and " + items.last();
}

QString plural(qint64 count, const QString& one, const QString& many)
{
    if (count == 1)
        return one;
    // Zero takes the plural as well. Without `many` an "s" is added, so an irregular word must
    // pass its own plural.
    return many.isEmpty() ? one + "s" : many;
}

QString counted(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + " " + plural(count, one, many);
}

} // namespace halvorin
