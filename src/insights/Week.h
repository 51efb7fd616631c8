#pragma once

#include "base/Calendar.h"

#include <array>

namespace halvorin {

/// The seven days of one week, each with its true length. Finding a date's day asks nothing of the time zone.
class Week {
public:
    static constexpr size_t dayCount = 7;

    Week(Date start, const Calendar& calendar);

    /// Day 0 is Monday.
    Date dayStart(size_t day) const { return m_midnights[day]; }
    Date dayEnd(size_t day) const { return m_midnights[day + 1]; }
    /// Nothing for a date outside the week.
    std::optional<size_t> dayOf(Date date) const;
    bool contains(Date date) const { return date >= m_midnights.front() && date < m_midnights.back(); }

private:
    std::array<Date, dayCount + 1> m_midnights;
};

} // namespace halvorin
