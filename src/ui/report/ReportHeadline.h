#pragma once

#include "insights/WeeklyReport.h"
#include "ui/kit/core/View.h"

namespace halvorin {

/// What opens the week: its range, its summary, and how much of it was watched.
struct ReportHeadline {
    const WeeklyReport& report;

    View body() const;
};

} // namespace halvorin
