#pragma once

#include "ui/kit/core/RootView.h"

namespace halvorin {

class AppModel;

/// The first-run setup. What the user allows is switched on outside this window, so while it is on screen it has the
/// model read all of that again every few seconds.
class OnboardingWindow : public RootView {
public:
    explicit OnboardingWindow(AppModel& model);
};

} // namespace halvorin
