#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace halvorin {

/// What the update feed says of the newest version. The feed is one JSON object:
///
///     {"version": "45", "displayVersion": "1.2", "archive": "Halvorin-45.update", "signature": "<base64>"}
struct Release {
    static constexpr auto versionKey = "CFBundleVersion";
    static constexpr auto displayVersionKey = "CFBundleShortVersionString";

    /// Numbers with dots between them.
    QString version;
    QString displayVersion;
    /// May be relative to the feed.
    QUrl archive;
    /// Ed25519, over `signedMessage`.
    QByteArray signature;

    static std::optional<Release> fromFeed(const QByteArray& json);
    QByteArray feed() const;

    /// Binds both versions to the archive, so that no feed can pass an old release off as a new one.
    QByteArray signedMessage(const QByteArray& packedArchive) const;
    /// Never newer than what is no version.
    bool isNewerThan(const QString& otherVersion) const;
};

} // namespace halvorin
