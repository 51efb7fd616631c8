/*
 * Answers lookups from a map of identifiers to bundle paths, and rebuilds that map when the disk
 * may no longer match it. `paths` checks the entrances first, then each identifier; however many
 * checks fail, there is one rebuild, and the answers then come from the new map. Lookups change
 * this state without a lock, so calls must not overlap.
 */
#include "platform/host/ApplicationIndex.h"

#include "platform/PropertyListFile.h"

namespace halvorin {

ApplicationIndex::ApplicationIndex(const Files& files)
    : m_files(files)
{
}

std::optional<QString> ApplicationIndex::path(const QString& bundleID)
{
    return paths({bundleID}).front();
}

std::vector<std::optional<QString>> ApplicationIndex::paths(const QStringList& bundleIDs)
{
    if (!areEntrancesUnchanged() || !std::ranges::all_of(bundleIDs, [&](const QString& id) { return isCurrent(id); }))
        rebuild();
    std::vector<std::optional<QString>> found;
    for (const QString& bundleID : bundleIDs)
        found.push_back(m_pathsByID.contains(bundleID) ? std::optional(m_pathsByID.value(bundleID)) : std::nullopt);
    return found;
}

ApplicationIndex::Sighting ApplicationIndex::look(const QString& path) const
{
    const auto info = m_files.info(path);
    return {path, info ? std::optional(info->revision) : std::nullopt};
}

bool ApplicationIndex::areEntrancesUnchanged() const
{
    return !m_isProvisional
        && std::ranges::all_of(m_entrances, [this](const Sighting& seen) { return look(seen.path) == seen; });
}

bool ApplicationIndex::isCurrent(const QString& bundleID) const
{
    // An identifier edited into a known bundle changes no entrance, so absence is believed only
    // until the expiry.
    if (!m_pathsByID.contains(bundleID))
        return !m_expiry.hasExpired();
    const Sighting& seen = m_bundles[m_pathsByID[bundleID]].info;
    return look(seen.path) == seen;
}

void ApplicationIndex::rebuild()
{
    // Keeps the old bundles at hand, so that an unchanged Info.plist is not parsed again.
    const auto known = std::exchange(m_bundles, {});
    m_pathsByID.clear();
    m_entrances.clear();
    // Must come before the search, in which `noteChangeTime` may set it again.
    m_isProvisional = false;
    m_expiry.setRemainingTime(1min);

    const QStringList folders = {
        "/Applications", m_files.home() + "/Applications", "/System/Applications", "/System/Library/CoreServices"};
    for (const QString& folder : folders) {
        for (const QString& path : findBundles(folder, true)) {
            Bundle bundle = known.value(path);
            // Looked at before it is read: a change in between makes the next look differ. For a
            // new path `bundle.info` is blank and never equal.
            if (const Sighting info = look(bundleInfoPath(path)); info != bundle.info) {
                const auto list = readPropertyList(m_files, info.path);
                bundle = {info, list ? list->text("CFBundleIdentifier").value_or("") : ""};
            }
            if (bundle.bundleID.isEmpty())
                m_entrances.push_back(bundle.info);
            else if (!m_pathsByID.contains(bundle.bundleID))
                m_pathsByID.insert(bundle.bundleID, path);
            m_bundles.insert(path, bundle);
        }
    }
}

QStringList ApplicationIndex::findBundles(const QString& folder, bool entersSubfolders)
{
    m_entrances.push_back(look(folder));
    noteChangeTime(m_entrances.back());

    QStringList names = m_files.list(folder).valueOr({});
    names.sort();
    QStringList bundles;
    QStringList deeper;
    for (const QString& name : std::as_const(names)) {
        const QString path = folder + '/' + name;
        if (name.startsWith('.'))
            continue;
        if (name.endsWith(".app"))
            bundles.append(path);
        else if (entersSubfolders && m_files.info(path).valueOr({}).kind == FileInfo::Kind::folder)
            deeper.append(findBundles(path, false));
    }
    // Bundles directly in the folder come first, and the first path for an identifier wins:
    // /Applications/B.app beats /Applications/A/B.app.
    return bundles + deeper;
}

void ApplicationIndex::noteChangeTime(const Sighting& sighting)
{
    // File times move in ticks, so a folder that has only just changed can change again and look the same.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // A folder changed 5 ms ago makes the index provisional, so the next lookup rebuilds it.
    if (sighting.revision && abs(now - std::chrono::nanoseconds(sighting.revision->changedNanoseconds)) < 20ms)
        m_isProvisional = true;
}

} // namespace halvorin
