#pragma once

#include "engine/Fmt.h"
#include "ui/kit/View.h"
#include "ui/report/ReportActions.h"
#include "ui/report/ReportNavigation.h"

namespace halvorin {

/// What narrows the Permissions section, beyond its focus.
struct AccessFilter {
    /// As typed. Blanks at its ends do not count.
    QString query;
    /// The title of the one group to show.
    std::optional<QString> kind;
    bool newOnly = false;

    /// Whether it can leave anything out.
    bool isActive() const;

    bool operator==(const AccessFilter&) const = default;
};

/// All that the user chose inside the report. It lasts as long as the window.
struct ReportState {
    ReportNavigation navigation;
    Observed<QString> appFilter;
    Observed<AccessFilter> permissionFilter;
    /// Why the last PDF could not be saved, until the user dismisses it or tries again.
    Observed<std::optional<QString>> exportFailure;
};

/// One week's report, with the header, the sidebar and the sections around it. A copy is cheap, and keeps the week
/// alive for the rows and actions that need it later.
class ReportContent {
public:
    using Section = ReportNavigation::Section;
    using Focus = ReportNavigation::Focus;
    using Place = ReportNavigation::Place;
    using AccessGroups = std::vector<WeeklyReport::AccessGroup>;
    using ActivityDays = std::vector<WeeklyReport::ActivityDay>;

    struct Inputs {
        std::shared_ptr<const WeeklyReport> report;
        ReportActions actions;
        Fmt fmt;
        QString feedbackAddress;
    };

    /// `state` must outlive every view that is made of this.
    ReportContent(Inputs inputs, ReportState& state);

    View body() const;

    // Narrowing. What stays keeps its order.

    /// `newAccess` leaves the new rows. `keystrokes` leaves the groups that can read typing, their new rows first.
    static AccessGroups focusedAccessGroups(AccessGroups groups, std::optional<Focus> focus);
    /// The query is looked for in a row's app and detail. No group is left without rows.
    static AccessGroups filteredAccessGroups(AccessGroups groups, const AccessFilter& filter);
    /// A sensor focus leaves that sensor's sessions, and counts them as the day's total.
    static ActivityDays focusedActivity(ActivityDays days, std::optional<Focus> focus);
    static QString focusCaption(Focus focus);
    /// The colour of the dot on a figure's tile.
    static Color statTint(const WeeklyReport::Stat& stat);

private:
    std::shared_ptr<const Inputs> m_inputs;
    ReportState* m_state;
};

} // namespace halvorin
