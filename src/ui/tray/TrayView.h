#pragma once

#include "ui/kit/core/RootView.h"
#include "ui/tray/TrayActions.h"
#include "ui/tray/TrayChoices.h"

namespace halvorin {

/// The tray that drops from the menu-bar mark. It is as tall as its content, up to what its screen can hold, and keeps
/// its relative times current while it is shown.
class TrayView final : public RootView {
public:
    explicit TrayView(AppModel& model);

private:
    View body();
    double scrollLimit() const;
    Subscription followClock();

    AppModel& m_model;
    TrayActions m_actions;
    TrayChoices m_choices;
    Observed<Date> m_now;
};

} // namespace halvorin
