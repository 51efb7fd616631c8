#pragma once

#include "base/Lifetime.h"
#include "ui/kit/RootView.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

class AppModel;

/// The weekly report. It gathers the week that it shows when the model or the week changes, and at no other time.
/// Each time the window is asked for, it goes back to the week that the model proposes.
class ReportWindow : public RootView {
public:
    explicit ReportWindow(AppModel& model);

private:
    View body();
    void followOpening();
    ReportActions actionsFor(const std::shared_ptr<const WeeklyReport>& report, Date now);
    void savePDF(const WeeklyReport& report);

    AppModel& m_model;
    /// The Monday that the user stepped to.
    Observed<std::optional<Date>> m_week;
    ReportState m_state;
    Observer m_opening{[this] { followOpening(); }};
    Lifetime m_lifetime;
};

} // namespace halvorin
