#pragma once

#include "base/Lifetime.h"
#include "ui/kit/core/RootView.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

class AppModel;

/// The weekly report. It gathers the week that it shows when the model or the week changes, and at no other time.
/// The week changes only when the user steps, or when the window is asked for: it then shows the one that the model
/// proposes at that moment.
class ReportWindow : public RootView {
public:
    explicit ReportWindow(AppModel& model);

private:
    View body();
    void followOpening();
    void showWeek(Date monday);
    ReportActions actionsFor(const std::shared_ptr<const WeeklyReport>& report, Date now);
    void savePDF(const WeeklyReport& report);

    AppModel& m_model;
    /// The Thursday of the week that is shown. A change of time zone could move its Monday into the week before.
    Observed<Date> m_midweek;
    ReportState m_state;
    Observer m_opening{[this] { followOpening(); }};
    Lifetime m_lifetime;
};

} // namespace halvorin
