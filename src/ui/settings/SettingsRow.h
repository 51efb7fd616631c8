#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

/// A setting's title, a caption that wraps below it, and one control at the trailing edge.
struct SettingsRow {
    QString title;
    std::optional<QString> caption;
    View control;

    View body() const;
};

} // namespace halvorin
