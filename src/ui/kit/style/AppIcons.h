#pragma once

#include "platform/Files.h"

#include <QCache>
#include <QImage>

namespace halvorin {

/// The icons of application bundles: the PNG, or the PNG entries of the .icns file, that an Info.plist names. An icon
/// is read again when its files change. Whoever wrote the app wrote those files, so their sizes are bounded.
class AppIcons {
public:
    explicit AppIcons(const Files& files);

    /// At most 128 pixels a side. Null when the bundle is not there or has no icon that can be read.
    QImage icon(const MacText& bundlePath);
    /// That icon smoothly scaled to `pixels`, which is done once for as long as it is drawn at that size. A window
    /// draws each icon at every frame, so this looks at the bundle's files only when the icon is not at hand.
    QImage drawn(const MacText& bundlePath, QSize pixels);

private:
    using Revision = std::optional<FileInfo::Revision>;

    struct Entry {
        Revision infoRevision;
        MacText iconPath;
        Revision iconRevision;
        QImage image;
        QImage scaled;
    };

    Revision revisionOf(const MacText& path) const;
    MacText iconPathIn(const MacText& bundlePath) const;

    const Files& m_files;
    /// A list that a filter narrows shows a few dozen icons at a time, and brings them back as the filter widens.
    QCache<MacText, Entry> m_entries{160};
};

} // namespace halvorin
