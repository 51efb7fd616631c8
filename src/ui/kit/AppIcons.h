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
    QImage icon(const QString& bundlePath);

private:
    using Revision = std::optional<FileInfo::Revision>;

    struct Entry {
        Revision infoRevision;
        QString iconPath;
        Revision iconRevision;
        QImage image;
    };

    Revision revisionOf(const QString& path) const;
    QString iconPathIn(const QString& bundlePath) const;

    const Files& m_files;
    QCache<QString, Entry> m_entries{64};
};

} // namespace halvorin
