#pragma once

#include "base/MacText.h"

#include <QString>
#include <QUrl>

namespace halvorin {

/// Hands links and files to other applications, without waiting for them. Main thread only.
class Opener {
public:
    virtual ~Opener() = default;

    /// Opens any absolute URL: which schemes to trust is the caller's decision.
    virtual void open(const QUrl& url) = 0;
    /// Shows the item at a Mac path in the file manager. The item itself is never opened or run.
    virtual void reveal(const MacText& path) = 0;
};

} // namespace halvorin
