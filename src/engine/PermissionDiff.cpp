/*
 * Walks the reading once, collecting the granted keys and those that are new, then reports as
 * removed the known keys it did not meet.
 */
#include "engine/PermissionDiff.h"

#include <algorithm>

namespace halvorin {

PermissionDiff PermissionDiff::compute(const std::vector<TCCGrant>& grants, const QSet<PermissionKey>& known)
{
    PermissionDiff diff;
    QSet<PermissionKey> granted;
    for (const TCCGrant& grant : grants) {
        if (!grant.granted)
            continue;
        const PermissionKey key = grant.key();
        // The second check keeps a repeated row from being added twice.
        if (!known.contains(key) && !granted.contains(key))
            diff.added.push_back(grant);
        granted.insert(key);
    }
    std::ranges::copy_if(
        known, std::back_inserter(diff.removed), [&](const PermissionKey& key) { return !granted.contains(key); });
    // `QSet` has no fixed order, so sorting makes the result repeatable.
    std::ranges::sort(diff.removed, PermissionKey::sortsBefore);
    return diff;
}

} // namespace halvorin
