#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

/// A bare switch. It shows `isOn` and keeps no copy, so a change that its owner refuses springs back.
struct Switch {
    /// For screen readers.
    QString name;
    bool isOn = false;
    std::function<void(bool)> onChange;
    bool small = false;

    View body() const;
};

/// A switch right after its title, which takes the font around it.
struct Toggle {
    QString title;
    bool isOn = false;
    std::function<void(bool)> onChange;
    bool small = false;

    View body() const;
};

} // namespace halvorin
