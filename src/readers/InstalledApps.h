#pragma once

#include "base/MacText.h"
#include "platform/Files.h"

#include <vector>

/// May be used on any thread.
namespace halvorin::InstalledApps {

/// One application bundle.
struct Found {
    /// Never empty.
    MacText bundleID;
    MacText name;
    /// As listed, with its symbolic links unresolved.
    MacText path;

    bool operator==(const Found&) const = default;
};

/// The bundles in these folders and in their direct sub-folders, by path. What is hidden or unreadable is left out.
std::vector<Found> scan(const QStringList& roots, const Files& files);

} // namespace halvorin::InstalledApps
