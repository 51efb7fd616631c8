#pragma once

#include "readers/TCCReader.h"

#include <QSet>

namespace halvorin {

/// How a reading of the privacy databases differs from the grants that are known.
struct PermissionDiff {
    /// In the reading's order, one per key.
    std::vector<TCCGrant> added;
    /// Sorted.
    std::vector<PermissionKey> removed;

    /// A row that is there but not granted counts as absent.
    static PermissionDiff compute(const std::vector<TCCGrant>& grants, const QSet<PermissionKey>& known);
};

} // namespace halvorin
