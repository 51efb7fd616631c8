#pragma once

#include "base/Observed.h"
#include "ui/aiapps/AIAppDetail.h"

namespace halvorin {

/// What the user chose in the AI-apps window.
struct AIAppsChoice {
    /// The key of the row that was last pressed. It is kept while that row is not listed.
    Observed<std::optional<MacText>> selection;
    Observed<QString> filter;

    /// Those whose name contains the filter, the flagged ones first and otherwise in their order.
    std::vector<AIAppState> visible(std::vector<AIAppState> apps) const;
    /// The selected one, or else the first; null when there are none.
    const AIAppState* shown(const std::vector<AIAppState>& visible) const;
};

/// The list of apps and agents, beside the page of the chosen one. A control shows only when its action is given.
struct AIAppsContent {
    const std::vector<AIAppState>& apps;
    /// Must outlive the view.
    AIAppsChoice& choice;
    ReviewAction review;
    RevealAction reveal;
    Action openReport;

    View body() const;
};

} // namespace halvorin
