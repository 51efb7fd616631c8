/*
 * Checks, without a window, how a focus or a filter narrows the report's access groups and its
 * days of activity. The cases for access share `groups` as input and compare results through
 * outline(), which writes them as one string, so that a lost group, a lost row and a changed order
 * all show.
 */
#include "support/Testing.h"
#include "ui/report/ReportContent.h"

namespace halvorin::testing {

namespace {

using Focus = ReportContent::Focus;

const ReportContent::AccessGroups groups = {
    {.title = "Camera", .rows = {{.app = "Zoomer", .bundleID = "com.acme.meet"}, {.app = "Éclair", .isNew = true}}},
    {.title = "Input Monitoring",
        .rows = {{.app = "A"}, {.app = "B", .isNew = true}, {.app = "C"}, {.app = "D", .isNew = true}}},
    {.title = "Starts at login", .rows = {{.app = "Acme", .since = "Monday", .detail = "zoom helper"}}},
};

/// "Camera: Zoomer Éclair; Starts at login: Acme"
QString outline(const ReportContent::AccessGroups& groups)
{
    QStringList lines;
    for (const auto& group : groups) {
        lines.append(group.title + ":");
        // A group without rows would still leave its title here, so an expected text without the
        // title shows that the group itself is gone.
        for (const auto& row : group.rows)
            lines.last() += " " + raw(row.app);
    }
    return lines.join("; ");
}

TEST(ReportFilters, AFocusNarrowsTheAccessGroups)
{
    // A sensor's focus leaves access alone. New access keeps only new rows and drops groups left
    // empty. Keystrokes keep one group and put its new rows first, each part in its old order: A B
    // C D becomes B D A C.
    const std::pair<std::optional<Focus>, QString> cases[] = {
        {std::nullopt, outline(groups)},
        {Focus{.sensor = Sensor::camera}, outline(groups)},
        {Focus{Focus::Kind::newAccess}, "Camera: Éclair; Input Monitoring: B D"},
        {Focus{Focus::Kind::keystrokes}, "Input Monitoring: B D A C"},
    };
    for (const auto& [focus, left] : cases)
        EXPECT_EQ(outline(ReportContent::focusedAccessGroups(groups, focus)), left);
}

TEST(ReportFilters, AFilterLooksAtAppsAndDetailsOnly)
{
    // Spaces around the query and its case do not matter, also for "é". "zoom" finds Acme by its
    // detail, while keys and dates are not searched. Query, kind and `newOnly` must all hold, so
    // the last case leaves nothing.
    const std::pair<AccessFilter, QString> cases[] = {
        {{.query = " \t"}, outline(groups)},
        {{.query = " ZOOM\t"}, "Camera: Zoomer; Starts at login: Acme"},
        {{.query = "écl"}, "Camera: Éclair"},
        {{.query = "com.acme"}, ""},
        {{.query = "Monday"}, ""},
        {{.query = "zoom", .kind = "Camera"}, "Camera: Zoomer"},
        {{.query = "zoom", .newOnly = true}, ""},
    };
    for (const auto& [filter, left] : cases)
        EXPECT_EQ(outline(ReportContent::filteredAccessGroups(groups, filter)), left) << filter.query;
}

TEST(ReportFilters, ASensorFocusKeepsItsSessionsAndCountsThem)
{
    const SessionRow camera{.sensor = Sensor::camera};
    const SessionRow mic{.sensor = Sensor::mic};
    const ReportContent::ActivityDays days = {
        {"Wed", "3 sessions · 9 min", {mic, camera, mic}},
        {"Tue", "1 session · 2 min", {camera}},
        {"Mon", "1 session · 5 min", {mic}},
    };
    // Wednesday keeps two of its three sessions and Tuesday none, so it goes. The summaries are
    // counted anew and lose their minutes, which covered the other sensor too.
    const ReportContent::ActivityDays micDays = {{"Wed", "2 sessions", {mic, mic}}, {"Mon", "1 session", {mic}}};
    EXPECT_EQ(ReportContent::focusedActivity(days, Focus{.sensor = Sensor::mic}), micDays);
    EXPECT_EQ(ReportContent::focusedActivity(days, Focus{Focus::Kind::keystrokes}), days);
}

} // namespace

} // namespace halvorin::testing
