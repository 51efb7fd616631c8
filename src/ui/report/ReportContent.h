#pragma once

#include "engine/Fmt.h"
#include "platform/KeyNames.h"
#include "ui/kit/core/View.h"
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
    /// Says that the last PDF could not be saved, or was saved without its text, until the user dismisses it or
    /// tries again.
    Observed<std::optional<QString>> exportFailure;

    /// What the last copy or export did, such as "Copied": shown and heard each time, even when it is the same again.
    struct Outcome {
        QString text;
        int number = 0;

        bool operator==(const Outcome&) const = default;
    };
    Observed<std::optional<Outcome>> outcome;

    void confirm(const QString& text) { outcome.set(Outcome{text, outcome.get() ? outcome.get()->number + 1 : 0}); }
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
        /// How the desktop writes the shortcuts shown.
        const KeyNames& keyNames;
    };

    /// `state` must outlive every view that is made of this.
    ReportContent(Inputs inputs, ReportState& state);

    View body() const;

    // Narrowing. What stays keeps its order. Only the rows that stay are copied, and their copies share the shown
    // forms of the rows of `groups`: narrowing the report's own rows makes each name's forms once, not at each query.

    /// `newAccess` leaves the new rows. `keystrokes` leaves the groups that can read typing, their new rows first.
    static AccessGroups focusedAccessGroups(const AccessGroups& groups, std::optional<Focus> focus);
    /// The query is looked for in a row's app and detail. No group is left without rows.
    static AccessGroups filteredAccessGroups(const AccessGroups& groups, const AccessFilter& filter);
    /// A sensor focus leaves that sensor's sessions, and counts them as the day's total.
    static ActivityDays focusedActivity(ActivityDays days, std::optional<Focus> focus);
    static QString focusCaption(Focus focus);
    /// The colour of the dot on a figure's tile.
    static Color statTint(const WeeklyReport::Stat& stat);

private:
    const WeeklyReport& report() const { return *m_inputs->report; }
    const ReportActions& actions() const { return m_inputs->actions; }
    ReportNavigation& navigation() const { return m_state->navigation; }
    OpenApp openApp() const;
    Action showSection(Section section) const;

    /// `part`, built again on its own when something that it reads changes.
    View following(View (ReportContent::*part)() const) const;

    // The frame
    View chrome() const;
    View toolbar() const;
    View exportMenu() const;
    View weekNavigator() const;
    View exportFailureLine() const;
    View outcomeLine() const;
    std::vector<Section> visibleSections() const;
    View sidebar() const;
    View sectionScroll() const;
    View sectionPane() const;

    // What the sections share
    static View titleBlock(const QString& title, const QString& subtitle);
    View sectionHeader(const QString& title, const QString& subtitle = {}) const;
    /// The outlined box around what a section says in place of a list.
    static View noteBox(const View& content);
    static View emptyNote(const QString& text, const std::optional<QString>& symbol = {});
    View focusBanner(Focus focus, const QString& buttonTitle) const;
    /// The key of an alert's row, which no other view has.
    static QString alertKey(AlertID id);
    /// Whether the window was asked to show this alert, whose row then takes the focus.
    bool takesFocus(AlertID id) const;
    /// With `focusFirst`, the first row takes the focus when it appears.
    /// What tells the places of the window apart, and what a screen reader calls one.
    static QString placeKey(const Place& place);
    QString placeName(const Place& place) const;
    View alertList(const QString& title, std::vector<AlertRecord> alerts, bool focusFirst = false) const;
    /// Lists every change unless there is a `changeLimit`.
    View appCard(const AIAppState& app, std::optional<size_t> changeLimit) const;

    // The sections, each a group of blocks for the section's column
    View overviewContent() const;
    View watchedWeek() const;
    View unwatchedWeek() const;
    View aiAppsBox() const;
    View alertsContent() const;
    View activityContent() const;
    View aiAppsContent() const;
    View appList() const;
    std::optional<AIAppState> selectedAppPage(const MacText& bundleID) const;
    View appPageContent(const MacText& bundleID) const;
    View permissionsSection() const;
    View permissionGroups() const;

    std::shared_ptr<const Inputs> m_inputs;
    ReportState* m_state;
};

} // namespace halvorin
