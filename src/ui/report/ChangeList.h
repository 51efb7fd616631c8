#pragma once

#include "insights/WeeklyReport.h"
#include "ui/kit/core/View.h"
#include "ui/report/ReportActions.h"

namespace halvorin {

/// The week's changes in a titled box, one line each.
struct ReportChanges {
    const WeeklyReport& report;
    /// How many show until the user unfolds the rest. Without it all do.
    std::optional<size_t> limit;
    /// Listed in place of the report's own changes.
    std::optional<std::vector<WeeklyReport::Change>> rows;
    QString title;
    /// For a change of an app that has a bundle identifier. Without it no line leads anywhere.
    OpenApp open;

    View body() const;
};

} // namespace halvorin
