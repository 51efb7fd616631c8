/*
 * Narrows the report's access groups and activity days to what a filter or a focus asks for, and
 * supplies the captions and colors that go with them. The functions leave the report's data
 * untouched and return new lists. A focus on new access is passed on to the ordinary filter, while
 * the other kinds have rules of their own.
 */
#include "base/Unicode.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

using AccessGroup = WeeklyReport::AccessGroup;
using AccessRow = WeeklyReport::AccessRow;

bool AccessFilter::isActive() const
{
    // A query of blanks alone does not count, just as filteredAccessGroups trims it away before
    // matching.
    return kind || newOnly || !Unicode::trimmingBlanks(query).isEmpty();
}

namespace {

/// The groups that `keepsGroup` keeps, each with the rows that `keepsRow` keeps; only those are copied.
template <typename KeepsGroup, typename KeepsRow>
ReportContent::AccessGroups narrowed(
    const ReportContent::AccessGroups& groups, KeepsGroup keepsGroup, KeepsRow keepsRow, bool keepsEmptyGroups)
{
    ReportContent::AccessGroups kept;
    for (const AccessGroup& group : groups) {
        if (!keepsGroup(group))
            continue;
        AccessGroup narrow = group;
        narrow.rows.clear();
        std::ranges::copy_if(group.rows, std::back_inserter(narrow.rows), keepsRow);
        // Decides what happens to a group that lost all its rows: a filter drops it, the
        // keystrokes focus keeps it with its title.
        if (keepsEmptyGroups || !narrow.rows.empty())
            kept.push_back(std::move(narrow));
    }
    return kept;
}

} // namespace

// A sensor focus concerns activity, not access, so the groups come back whole, as they do without
// a focus.
ReportContent::AccessGroups ReportContent::focusedAccessGroups(const AccessGroups& groups, std::optional<Focus> focus)
{
    if (!focus || focus->kind == Focus::Kind::sensor)
        return groups;
    if (focus->kind == Focus::Kind::newAccess)
        return filteredAccessGroups(groups, {.newOnly = true});

    // What is left is the keystrokes focus. Both groups about typing stay even when empty.
    AccessGroups typing = narrowed(
        groups,
        [](const AccessGroup& group) {
            return group.title == AccessGroup::inputMonitoringTitle || group.title == AccessGroup::keystrokesTitle;
        },
        [](const AccessRow&) { return true; }, true);
    // New rows move to the front of their group, as the caption promises; the order is otherwise
    // kept.
    for (AccessGroup& group : typing)
        std::ranges::stable_partition(group.rows, &AccessRow::isNew);
    return typing;
}

ReportContent::AccessGroups ReportContent::filteredAccessGroups(const AccessGroups& groups, const AccessFilter& filter)
{
    const QString query = Unicode::trimmingBlanks(filter.query);
    // A row must pass both tests: new if only new ones are wanted, and a match in the app's
    // cleaned name or in its detail, if it has one. An empty query matches every row.
    const auto stays = [&](const AccessRow& row) {
        return (row.isNew || !filter.newOnly)
            && (query.isEmpty() || Unicode::containsIgnoringCase(ShownName::cleaned(row.app), query)
                || (row.detail && Unicode::containsIgnoringCase(*row.detail, query)));
    };
    return narrowed(
        groups, [&](const AccessGroup& group) { return !filter.kind || filter.kind == group.title; }, stays, false);
}

ReportContent::ActivityDays ReportContent::focusedActivity(ActivityDays days, std::optional<Focus> focus)
{
    if (!focus || focus->kind != Focus::Kind::sensor)
        return days;
    for (WeeklyReport::ActivityDay& day : days) {
        // The total has to be counted again after the rows are removed. A day with three
        // microphone and two camera sessions, focused on the microphone, goes from five to three.
        std::erase_if(day.rows, [&](const SessionRow& row) { return row.sensor != focus->sensor; });
        day.total = counted(std::ssize(day.rows), "session");
    }
    // Runs last, because a day may have become empty only through the step above.
    std::erase_if(days, [](const WeeklyReport::ActivityDay& day) { return day.rows.empty(); });
    return days;
}

QString ReportContent::focusCaption(Focus focus)
{
    switch (focus.kind) {
    case Focus::Kind::sensor:
        // The microphone is spelled out, while the other sensors appear under their raw values.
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
    // The only kind whose color depends on the warning.
    case Kind::newAccess: return stat.warn ? Brand::amber : Brand::neutralTint;
    }
    // Each kind returns above. A new kind needs its own case, since reaching this line is
    // undefined behavior.
    Q_UNREACHABLE();
}

} // namespace halvorin
