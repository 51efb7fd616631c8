/*
 * Lists the week's sensor sessions day by day, narrowed to one sensor when the current place has
 * such a focus. focusedActivity does the narrowing, and activityDay turns each remaining day into
 * a heading with its total and an expandable list.
 */
#include "ui/kit/Kit.h"
#include "ui/kit/controls/SessionLine.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

namespace {

View activityDay(const WeeklyReport::ActivityDay& day, const OpenApp& openApp)
{
    const auto sessionRow = [openApp](const SessionRow& row) {
        return View(SessionLine{row, true, openApp}).padding(16, 8).overlay(Divider(Brand::faintLine), Align::bottom);
    };
    return VStack(Align::leading, 8,
        {
            HStack(defaultSpacing,
                {SectionLabel(day.label), Spacer(), Text(day.total).size(12).color(Brand::textSecondary)}),
            ExpandableList({.limit = 25, .noun = "sessions", .boxed = true}, day.rows, &SessionRow::id, sessionRow)
                .outlinedBox(10),
        })
        .key(day.id());
}

} // namespace

View ReportContent::activityContent() const
{
    const std::optional<Focus> focus = navigation().currentPlace().focus;
    const ActivityDays days = focusedActivity(report().activity, focus);
    // Tells a week without any activity from one where the focus left nothing over.
    const QString unused = report().activity.empty() ? "The camera, microphone and screen were not used this week."
                                                     : "Not used this week.";
    // The banner is built inside a lambda because a plain argument would be evaluated before the
    // call, and `*focus` must not be read when there is no focus. It stays above the empty note
    // too, so "Show everything" remains in reach.
    return Group({
        when(focus && focus->kind == Focus::Kind::sensor, [&] { return focusBanner(*focus, "Show everything"); }),
        when(days.empty(), emptyNote(unused)),
        forEach(days, [this](const WeeklyReport::ActivityDay& day) { return activityDay(day, openApp()); }),
    });
}

} // namespace halvorin
