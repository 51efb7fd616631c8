#pragma once

#include <QString>

namespace halvorin {

/// What the user pastes. Main thread only.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    /// Replaces all that is on it with plain text.
    virtual void setText(const QString& text) = 0;
};

} // namespace halvorin
