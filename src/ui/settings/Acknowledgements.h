#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

class MainBundle;

/// The sheet with the notices of the open-source software that Halvorin uses.
struct Acknowledgements {
    const MainBundle& bundle;
    Action close;

    /// The bundle's notices, or one built-in sentence when they are missing or not UTF-8.
    static QString loadText(const MainBundle& bundle);

    View body() const;
};

} // namespace halvorin
