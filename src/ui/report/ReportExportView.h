#pragma once

#include "engine/Fmt.h"
#include "insights/WeeklyReport.h"
#include "ui/kit/core/View.h"

namespace halvorin {

/// A piece of the exported week that stays on one page.
struct ReportExportBlock {
    enum class Kind { header, stats, chart, alerts, changes, apps, footer };

    Kind kind = Kind::header;
    /// The slice of its list that a block of that kind shows.
    std::vector<AlertRecord> alerts;
    std::vector<WeeklyReport::Change> changes;
    /// The slice begins its list; any other is titled as continued.
    bool first = true;

    bool operator==(const ReportExportBlock&) const = default;
};

/// One block as it is printed. Nothing in it leads anywhere.
struct ReportExportView {
    static constexpr double width = 736;

    const WeeklyReport& report;
    const ReportExportBlock& block;
    const Fmt& fmt;
    /// The header tells the day on which the document was made.
    Date now;

    View body() const;
};

} // namespace halvorin
