/*
 * Reads and writes the update feed, and defines which bytes a signature covers and which of two
 * versions is newer. `fromFeed` gives a release only when its four parts are usable.
 */
#include "platform/host/update/Release.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVersionNumber>

namespace halvorin {

namespace {

std::optional<QVersionNumber> versionNumber(const QString& text)
{
    // Parsing stops at the first character that does not fit, so "1.2b" gives a length of 3 out of
    // 4 and is refused. Normalizing makes "1.0" equal to "1".
    qsizetype length = 0;
    const auto number = QVersionNumber::fromString(text, &length);
    return !number.isNull() && length == text.size() ? std::optional(number.normalized()) : std::nullopt;
}

QByteArray withLength(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // "45" becomes "2:45" and a line break. The length, in UTF-8 bytes, keeps text from moving
    // between neighbouring fields unnoticed.
    return QByteArray::number(bytes.size()) + ':' + bytes + '\n';
}

} // namespace

std::optional<Release> Release::fromFeed(const QByteArray& json)
{
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    const Release release = {
        .version = object["version"].toString(),
        .displayVersion = object["displayVersion"].toString(),
        .archive = QUrl(object["archive"].toString()),
        .signature = QByteArray::fromBase64(object["signature"].toString().toLatin1()),
    };
    const bool isComplete = versionNumber(release.version) && !release.displayVersion.isEmpty()
        && release.archive.isValid() && !release.signature.isEmpty();
    return isComplete ? std::optional(release) : std::nullopt;
}

QByteArray Release::feed() const
{
    const QJsonObject object = {
        {"version", version},
        {"displayVersion", displayVersion},
        {"archive", archive.toString(QUrl::FullyEncoded)},
        {"signature", QString::fromLatin1(signature.toBase64())},
    };
    return QJsonDocument(object).toJson();
}

QByteArray Release::signedMessage(const QByteArray& packedArchive) const
{
    return "Halvorin update\n" + withLength(version) + withLength(displayVersion) + packedArchive;
}

bool Release::isNewerThan(const QString& otherVersion) const
{
    const auto other = versionNumber(otherVersion);
    // Parts compare as numbers, so "10" is newer than "9".
    return other && versionNumber(version) > other;
}

} // namespace halvorin
