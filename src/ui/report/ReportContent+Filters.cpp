#include "base/Unicode.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

using AccessGroup = WeeklyReport::AccessGroup;
using AccessRow = WeeklyReport::AccessRow;

bool AccessFilter::isActive() const
{
    return kind || newOnly || !Unicode::trimmingBlanks(query).isEmpty();
}

ReportContent::AccessGroups ReportContent::focusedAccessGroups(AccessGroups groups, std::optional<Focus> focus)
{
    if (!focus || focus->kind == Focus::Kind::sensor)
        return groups;
    if (focus->kind == Focus::Kind::newAccess)
        return filteredAccessGroups(std::move(groups), {.newOnly = true});

    std::erase_if(groups, [](const AccessGroup& group) {
        return group.title != AccessGroup::inputMonitoringTitle && group.title != AccessGroup::keystrokesTitle;
    });
    for (AccessGroup& group : groups)
        std::ranges::stable_partition(group.rows, &AccessRow::isNew);
    return groups;
}

ReportContent::AccessGroups ReportContent::filteredAccessGroups(AccessGroups groups, const AccessFilter& filter)
{
    const QString query = Unicode::trimmingBlanks(filter.query);
    const auto stays = [&](const AccessRow& row) {
        return (row.isNew || !filter.newOnly)
            && (query.isEmpty() || Unicode::containsIgnoringCase(ShownName::cleaned(row.app), query)
                || (row.detail && Unicode::containsIgnoringCase(*row.detail, query)));
    };

    std::erase_if(groups, [&](const AccessGroup& group) { return filter.kind && filter.kind != group.title; });
    for (AccessGroup& group : groups)
        std::erase_if(group.rows, std::not_fn(stays));
    std::erase_if(groups, [](const AccessGroup& group) { return group.rows.empty(); });
    return groups;
}

ReportContent::ActivityDays ReportContent::focusedActivity(ActivityDays days, std::optional<Focus> focus)
{
    if (!focus || focus->kind != Focus::Kind::sensor)
        return days;
    for (WeeklyReport::ActivityDay& day : days) {
        std::erase_if(day.rows, [&](const SessionRow& row) { return row.sensor != focus->sensor; });
        day.total = counted(std::ssize(day.rows), "session");
    }
    std::erase_if(days, [](const WeeklyReport::ActivityDay& day) { return day.rows.empty(); });
    return days;
}

QString ReportContent::focusCaption(Focus focus)
{
    switch (focus.kind) {
    case Focus::Kind::sensor:
        return "Showing only the " + (focus.sensor == Sensor::mic ? "microphone" : rawValue(focus.sensor));
    case Focus::Kind::keystrokes: return "Showing apps that can read what you type, new ones first";
    case Focus::Kind::newAccess: return "Showing only access that is new this week";
    }
    Q_UNREACHABLE();
}

Color ReportContent::statTint(const WeeklyReport::Stat& stat)
{
    using Kind = WeeklyReport::Stat::Kind;
    switch (stat.kind) {
    case Kind::camera: return Brand::camera;
    case Kind::microphone: return Brand::mic;
    case Kind::screen: return Brand::screen;
    case Kind::keyboard: return Brand::textSecondary;
    case Kind::remote: return Brand::neutralTint;
    case Kind::newAccess: return stat.warn ? Brand::amber : Brand::neutralTint;
    }
    Q_UNREACHABLE();
}

} // namespace halvorin
