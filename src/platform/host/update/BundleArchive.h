#pragma once

#include "base/Expected.h"
#include "platform/Files.h"

#include <map>

namespace halvorin {

/// The content of an application bundle as an update carries it: compressed CBOR that can hold plain files and nothing
/// else. No link, device or special mode can be written down in it.
struct BundleArchive {
    struct File {
        QByteArray bytes;
        bool executable = false;
    };

    /// Of the packed archive, and of each file in it.
    static constexpr qint64 sizeLimit = 256'000'000;

    /// By their paths inside the bundle: "Contents/Info.plist".
    std::map<QString, File> files;

    /// A link to a file is taken as that file.
    static Expected<BundleArchive> ofFolder(const Files& source, const QString& folder);
    /// Nothing when the bytes are no archive, or when a path in it could lead out of the bundle.
    static std::optional<BundleArchive> decode(const QByteArray& packed);

    QByteArray encode() const;
    std::error_code unpack(Files& destination, const QString& newFolder) const;
    /// A text of its Info.plist; empty when there is none.
    QString infoText(const QString& key) const;
};

} // namespace halvorin
