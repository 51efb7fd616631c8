#pragma once

#include "store/Records.h"
#include "ui/kit/Kit.h"

namespace halvorin {

/// An alert that waits for review. Its front says what happened; "Review" turns it over to what the user can do about
/// it. It is as tall as its taller face, and under a new key it starts on its front.
struct AlertCard {
    AlertRecord alert;
    /// "12 minutes ago"
    QString age;
    Action openSettings;
    Action markFine;

    View body() const;

private:
    View alertFace(Action review) const;
    View reviewFace(Action back) const;
};

/// What takes the card's place for a moment after "It's fine".
struct FineLine {
    AlertRecord alert;
    Action undo;
    Action dismiss;

    /// "Notes marked as fine"
    static NamedSentence sentence(const AlertRecord& alert);

    View body() const;
};

} // namespace halvorin
