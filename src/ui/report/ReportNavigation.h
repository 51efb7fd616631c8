#pragma once

#include "app/NavigationHistory.h"
#include "base/Observed.h"
#include "insights/WeeklyReport.h"

namespace halvorin {

/// Where the user is in the report, how they got there, and which alert's row is open. It outlives every gathering of
/// the report and every change of week. All its answers are observed.
class ReportNavigation {
public:
    /// The raw value is the section's title.
    enum class Section { overview, alerts, activity, aiApps, apps, permissions, connections };

    /// What narrows a section: a sensor narrows Activity, the other two Permissions.
    struct Focus {
        enum class Kind { sensor, keystrokes, newAccess };

        Kind kind = Kind::sensor;
        /// For the kind `sensor`.
        Sensor sensor = Sensor::camera;

        bool operator==(const Focus&) const = default;
    };

    struct Place {
        Section section = Section::overview;
        /// The key of the app whose page the Apps section shows.
        std::optional<MacText> app;
        std::optional<Focus> focus;

        bool operator==(const Place&) const = default;
    };

    /// Shows what the window is asked for, with the row of `alert` open. The bare Overview stands for the report as a
    /// whole, and leaves a user who has moved where they are.
    void follow(Place asked, std::optional<AlertID> alert);
    /// The alert that was last asked for, whose row belongs in view.
    std::optional<AlertID> focusedAlertID() const { return *m_focusedAlertID; }
    /// Rises with each request for a place, also for the current one, which is then shown afresh.
    int requestCount() const { return *m_requestCount; }

    Place currentPlace() const { return m_chosenPlace->value_or(*m_initialPlace); }

    // Every move can be undone with `goBack`. A move to the current place is none.

    void showSection(Section section) { goTo({section}); }
    /// An empty key leads nowhere.
    void openApp(const MacText& bundleID);
    /// Goes to Alerts and opens that row.
    void openAlert(AlertID id);
    /// Goes to where a figure of the week comes from.
    void openStat(WeeklyReport::Stat::Kind kind);
    void clearFocus();

    /// Whether the place shown was reached with Back or Forward, which return the user to where they were on it.
    bool steppedInHistory() const { return *m_stepped; }
    /// Whether the place shown is the one the window was last asked for, and the user has not moved since.
    bool showsRequest() const { return *m_showsRequest; }

    bool canGoBack() const { return !m_history->backStack.empty(); }
    bool canGoForward() const { return !m_history->forwardStack.empty(); }
    void goBack() { step(&History::back); }
    void goForward() { step(&History::forward); }

    /// At most one row is open: the one that was last opened or asked for.
    bool isAlertOpen(AlertID id) const { return *m_openAlert == id; }
    void toggleAlert(AlertID id);

private:
    using History = NavigationHistory<Place>;

    void goTo(Place place);
    void step(std::optional<Place> (History::*direction)(Place));

    Observed<Place> m_initialPlace;
    Observed<std::optional<Place>> m_chosenPlace;
    Observed<History> m_history;
    Observed<int> m_requestCount;
    Observed<bool> m_stepped{false};
    Observed<bool> m_showsRequest{false};

    Observed<std::optional<AlertID>> m_focusedAlertID;
    Observed<std::optional<AlertID>> m_openAlert;
};

template <>
inline constexpr std::array rawValues<ReportNavigation::Section> = {
    "Overview", "Alerts", "Activity", "AI apps", "Apps", "Permissions", "Connections"};

} // namespace halvorin
