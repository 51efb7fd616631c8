#pragma once

#include "insights/WeeklyReport.h"
#include "ui/kit/core/View.h"

namespace halvorin {

/// The week's key figures, as one outlined row of equal tiles.
struct ReportStatStrip {
    const WeeklyReport& report;
    /// Without it a tile leads nowhere.
    std::function<void(WeeklyReport::Stat::Kind)> open;

    View body() const;
};

} // namespace halvorin
