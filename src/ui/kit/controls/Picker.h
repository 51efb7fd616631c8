#pragma once

#include "ui/kit/core/View.h"

#include <QStringList>

namespace halvorin {

/// A button that shows the chosen one of `options` and opens a menu of them all. Its owner keeps the selection.
struct Picker {
    /// For screen readers.
    QString name;
    QStringList options;
    /// An index beyond the options leaves the button blank.
    size_t selection = 0;
    /// Not called for the option that is chosen already.
    std::function<void(size_t)> onChange;

    View body() const;
};

} // namespace halvorin
