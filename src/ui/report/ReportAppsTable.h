#pragma once

#include "insights/WeeklyReport.h"
#include "ui/kit/core/View.h"
#include "ui/report/ReportActions.h"

namespace halvorin {

/// "Most active apps": how often each used the sensors, and what access it gained.
struct ReportAppsTable {
    const WeeklyReport& report;
    OpenApp open;
    /// Without it there is no footer that leads to the full list.
    Action showAll;

    View body() const;
};

} // namespace halvorin
