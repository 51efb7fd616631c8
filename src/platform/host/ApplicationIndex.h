#pragma once

#include "platform/Files.h"

#include <QDeadlineTimer>
#include <QHash>

#include <vector>

namespace halvorin {

/// Finds applications by bundle identifier in the folders where a Mac keeps them, one sub-folder deep.
///
/// A lookup looks at those folders and at the bundle that it finds, not at every bundle, and an Info.plist is parsed
/// only when it has changed. Installing, moving and removing show at once. An identifier edited into an existing
/// bundle may take a minute, and longer while another bundle answers to it.
class ApplicationIndex {
public:
    explicit ApplicationIndex(const Files& files);

    /// Of several copies, the one in the earliest folder, and outside its sub-folders.
    std::optional<QString> path(const QString& bundleID);
    /// The same for each of these, with the folders looked at once.
    std::vector<std::optional<QString>> paths(const QStringList& bundleIDs);

private:
    /// A file or folder as it was last seen.
    struct Sighting {
        QString path;
        std::optional<FileInfo::Revision> revision;

        bool operator==(const Sighting&) const = default;
    };

    struct Bundle {
        Sighting info;
        QString bundleID;
    };

    Sighting look(const QString& path) const;
    bool areEntrancesUnchanged() const;
    /// Whether the answer for this identifier still holds, once the entrances are unchanged.
    bool isCurrent(const QString& bundleID) const;
    void rebuild();
    QStringList findBundles(const QString& folder, bool entersSubfolders);
    void noteChangeTime(const Sighting& sighting);

    const Files& m_files;
    /// By path.
    QHash<QString, Bundle> m_bundles;
    QHash<QString, QString> m_pathsByID;
    /// Where a new application would show: the folders, and the Info.plist of each bundle that is still incomplete.
    std::vector<Sighting> m_entrances;
    bool m_isProvisional = true;
    /// Until then, what was not found counts as absent.
    QDeadlineTimer m_expiry;
};

} // namespace halvorin
