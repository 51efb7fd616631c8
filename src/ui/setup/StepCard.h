#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

/// One thing that the user is asked to allow.
struct StepCard {
    bool done = false;
    QString title;
    /// Shown once the step is done.
    QString badge;
    /// Shown until then.
    QString symbol;
    QString description;
    QString neededFor;
    std::optional<QString> detail;
    /// Shown until the step is done.
    std::vector<View> buttons;

    View body() const;
};

} // namespace halvorin
