#pragma once

#include "insights/WeeklyReport.h"
#include "ui/kit/core/View.h"

namespace halvorin {

/// "Activity by day": one stacked bar of sensor sessions for each day. Its owner gives it an outline.
struct ReportDayChart {
    const WeeklyReport& report;

    View body() const;
};

} // namespace halvorin
