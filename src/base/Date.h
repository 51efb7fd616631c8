#pragma once

#include <QString>

#include <chrono>
#include <compare>
#include <optional>

namespace halvorin {

using namespace std::chrono_literals;

/// A length of time. `300s`, `6h` and `std::chrono::days(30)` convert to it.
using Seconds = std::chrono::duration<double>;

/// An instant, to the millisecond, which is all that the history keeps. The default is the start of 1970.
class Date {
public:
    constexpr Date() = default;

    static constexpr Date fromMilliseconds(qint64 since1970) { return Date(since1970); }
    /// Values outside the years 1 to 9999, and values that are no numbers, are clamped into them.
    static Date fromSeconds(double since1970);

    static constexpr Date distantPast() { return Date(-62'135'596'800'000); }
    static constexpr Date distantFuture() { return Date(253'402'300'799'999); }

    /// "2026-03-02 14:05:09.250", in UTC: the form of date columns, which sorts as text in time order.
    QString storedText() const;
    static std::optional<Date> fromStoredText(QAnyStringView text);

    /// "2026-03-02T14:05:09Z": whole seconds, in UTC.
    QString isoText() const;
    static std::optional<Date> fromIsoText(QAnyStringView text);

    constexpr qint64 millisecondsSince1970() const { return m_milliseconds; }

    friend constexpr Date operator+(Date date, Seconds span)
    {
        return Date(date.m_milliseconds + std::chrono::round<std::chrono::milliseconds>(span).count());
    }
    friend constexpr Date operator-(Date date, Seconds span) { return date + -span; }
    friend constexpr Seconds operator-(Date later, Date earlier)
    {
        return std::chrono::milliseconds(later.m_milliseconds - earlier.m_milliseconds);
    }

    auto operator<=>(const Date&) const = default;

private:
    constexpr explicit Date(qint64 milliseconds)
        : m_milliseconds(milliseconds)
    {
    }

    qint64 m_milliseconds = 0;
};

/// What a wall calendar and a wall clock show.
struct DateParts {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    static DateParts inUtc(Date date);
    /// The instant at which UTC shows these parts. A day beyond its month carries over.
    Date asUtc() const;
    /// 1 is Sunday, 7 is Saturday.
    int weekday() const;

    bool operator==(const DateParts&) const = default;
};

} // namespace halvorin
