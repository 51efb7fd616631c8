/*
 * Collects application bundles from the given folders and one level below them. Candidates are
 * picked by their file names, freed of duplicates and only then read, and those without a bundle
 * identifier fall out at that point.
 */
#include "readers/InstalledApps.h"

#include "base/ShownName.h"
#include "base/Unicode.h"
#include "platform/PropertyListFile.h"
#include "readers/AppNames.h"
#include "readers/Clipping.h"
#include "readers/Paths.h"

#include <algorithm>

namespace halvorin::InstalledApps {

namespace {

/// None for what is no folder.
QStringList visibleEntries(const QString& folder, const Files& files)
{
    QStringList paths;
    // A failed listing counts as an empty one, so `scan` can ask for the entries of a plain file
    // too.
    for (const QString& name : files.list(folder).valueOr({})) {
        if (!name.startsWith(u'.'))
            paths.append(folder + '/' + name);
    }
    return paths;
}

bool isBundle(const QString& path)
{
    return path.endsWith(u".app");
}

std::optional<Found> readBundle(const QString& path, const Files& files)
{
    const auto info = readBundleInfo(files, path);
    const auto bundleID = info ? AppNames::bundleIdentifier(*info) : std::nullopt;
    if (!bundleID)
        return std::nullopt;
    // The display name wins over the plain one, and a name that would show nothing is passed over.
    // When neither serves, "/Applications/Mail.app" is called "Mail" after its file.
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (const auto name = info->text(key); name && !ShownName::showsNothing(MacText(*name)))
            return Found{MacText(*bundleID), MacText(clippedName(*name)), MacText(path)};
    }
    return Found{MacText(*bundleID), MacText(Paths::stem(path)), MacText(path)};
}

} // namespace

std::vector<Found> scan(const QStringList& roots, const Files& files)
{
    QStringList candidates;
    for (const QString& root : roots) {
        for (const QString& entry : visibleEntries(root, files)) {
            // Bundles are not searched for further bundles. From "/Applications", "Tools/A.app" is
            // found but "Tools/More/A.app" is not.
            if (isBundle(entry))
                candidates.append(entry);
            else
                std::ranges::copy_if(visibleEntries(entry, files), std::back_inserter(candidates), isBundle);
        }
    }
    // Overlapping roots, such as "/Applications" and "/Applications/Utilities", list the same
    // bundle twice.
    candidates.removeDuplicates();

    std::vector<Found> found;
    for (const QString& path : candidates) {
        if (auto app = readBundle(path, files))
            found.push_back(std::move(*app));
    }
    // Makes the result independent of the order in which folders are listed.
    std::ranges::sort(found, MacOrder::less, &Found::path);
    return found;
}

} // namespace halvorin::InstalledApps
