/*
 * Works out all eight midnights up front, so that later lookups only compare dates.
 */
#include "insights/Week.h"

#include <algorithm>

namespace halvorin {

Week::Week(Date start, const Calendar& calendar)
{
    for (size_t day = 0; day < m_midnights.size(); ++day)
        m_midnights[day] = calendar.startOfDay(start, int(day));
}

std::optional<size_t> Week::dayOf(Date date) const
{
    if (!contains(date))
        return std::nullopt;
    // A date exactly on the second midnight gives 2 - 1, day 1.
    return std::ranges::upper_bound(m_midnights, date) - m_midnights.begin() - 1;
}

} // namespace halvorin
