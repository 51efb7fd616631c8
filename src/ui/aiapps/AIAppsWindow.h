#pragma once

#include "ui/aiapps/AIAppsContent.h"
#include "ui/kit/core/RootView.h"

namespace halvorin {

class AppModel;

/// The AI apps and command-line agents that the model has found on this Mac.
class AIAppsWindow : public RootView {
public:
    explicit AIAppsWindow(AppModel& model);

private:
    View body();

    AppModel& m_model;
    AIAppsChoice m_choice;
};

} // namespace halvorin
