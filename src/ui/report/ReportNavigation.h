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
        std::optional<QString> app;
        std::optional<Focus> focus;

        bool operator==(const Place&) const = default;
    };

    /// Says what the window was opened for. That decides the place until the user first goes somewhere else.
    void startAt(Place initial, std::optional<AlertID> focusedAlertID);
    std::optional<AlertID> focusedAlertID() const { return *m_focusedAlertID; }

    Place currentPlace() const { return m_chosenPlace->value_or(*m_initialPlace); }

    // Every move can be undone with `goBack`. A move to the current place is none.

    void showSection(Section section) { goTo({section}); }
    /// An empty key leads nowhere.
    void openApp(const QString& bundleID);
    /// Goes to Alerts and opens that row.
    void openAlert(AlertID id);
    /// Goes to where a figure of the week comes from.
    void openStat(WeeklyReport::Stat::Kind kind);
    void clearFocus();

    bool canGoBack() const { return !m_history->backStack.empty(); }
    bool canGoForward() const { return !m_history->forwardStack.empty(); }
    void goBack() { step(&History::back); }
    void goForward() { step(&History::forward); }

    /// At most one row is open: the user's choice, or else the focused alert's until the user closes a row.
    bool isAlertOpen(AlertID id) const;
    void toggleAlert(AlertID id);

private:
    using History = NavigationHistory<Place>;

    void goTo(Place place);
    void step(std::optional<Place> (History::*direction)(Place));

    Observed<Place> m_initialPlace;
    Observed<std::optional<Place>> m_chosenPlace;
    Observed<History> m_history;

    Observed<std::optional<AlertID>> m_focusedAlertID;
    Observed<std::optional<AlertID>> m_openAlert;
    Observed<bool> m_closedFocus;
};

template <>
inline constexpr std::array rawValues<ReportNavigation::Section> = {
    "Overview", "Alerts", "Activity", "AI apps", "Apps", "Permissions", "Connections"};

} // namespace halvorin
