/*
 * Draws the top of the week: a title, the date range with the number of active apps, then the
 * summary and the coverage line, each left out when its text is empty.
 */
#include "ui/report/ReportHeadline.h"

#include "engine/Fmt.h"
#include "ui/kit/Kit.h"

namespace halvorin {

namespace {

// `warn` changes both the symbol and the colour, so the warning does not rest on colour alone.
View coverageRow(const QString& text, bool warn)
{
    const View symbol = Symbol(warn ? "exclamationmark.triangle" : "checkmark.circle").size(11).semibold();
    return HStack(6, {symbol, Text(text)}).size(12).color(warn ? Brand::warnText : Brand::textSecondary);
}

} // namespace

View ReportHeadline::body() const
{
    const QString activeApps = counted(report.activeApps, "app was active", "apps were active");
    return VStack(Align::leading, 5,
        {
            Text("Your Mac's week").size(24).bold().tracking(-0.48),
            Text(report.rangeLong + " · " + activeApps).color(Brand::textSecondary),
            when(!report.headline.isEmpty(), Text(report.headline).size(14).selectable().padding({.top = 4})),
            when(!report.coverage.isEmpty(), coverageRow(report.coverage, report.coverageWarn)),
        });
}

} // namespace halvorin
