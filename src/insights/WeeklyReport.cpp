/*
 * Sums up the week in one line, putting open alerts before gaps in watching.
 */
#include "insights/WeeklyReport.h"

#include "engine/Fmt.h"

#include <algorithm>

namespace halvorin {

int WeeklyReport::newAlertCount() const
{
    return int(std::ranges::count_if(alerts, &AlertRecord::isNew));
}

QString WeeklyReport::summaryLine() const
{
    if (const int count = newAlertCount(); count > 0)
        return counted(count, "thing") + " worth a look";
    // Either sign is enough: 5 days watched of 7 expected, or a coverage warning alone.
    const bool missedSomething = watchedDays < expectedDays || coverageWarn;
    return missedSomething ? "Halvorin could only watch part of this week" : "Nothing needs your attention";
}

} // namespace halvorin
