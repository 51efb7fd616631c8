#pragma once

#include "insights/AIAppState.h"
#include "ui/kit/core/View.h"

namespace halvorin {

using ReviewAction = std::function<void(AlertID)>;
using RevealAction = std::function<void(const MacText& path)>;

class Files;

/// What can be done from an app's page, in the order of its buttons, each only when its action is given: "Review this
/// change" while its alert waits, and "Show in Finder" while the app is among `files`. Its row's menu offers the same.
std::vector<MenuItem> AIAppActions(
    const AIAppState& app, const ReviewAction& review, const RevealAction& reveal, const Files* files);

/// An app's icon, or a command prompt for a command-line agent.
struct AIAppIcon {
    const AIAppState& app;
    double size;

    View body() const;
};

/// All that is known of one app or agent, block below block. A button shows only when its action is given, and
/// "Show in Finder" only while the app is among the files of the window's `Surroundings`.
struct AIAppDetailBody {
    const AIAppState& app;
    /// How many changes show before their list folds.
    size_t changeLimit = 8;
    ReviewAction review;
    RevealAction reveal;

    View body() const;
};

/// The body as a scrolling page. Another app's page starts at the top, with its lists folded.
struct AIAppDetail {
    const AIAppState& app;
    ReviewAction review;
    RevealAction reveal;

    View body() const;
};

} // namespace halvorin
