/*
 * Shortens texts to a limit in UTF-16 units and marks the cut with an ellipsis; a cut key also
 * gets a digest of its full text, which `shownPartOfKey` takes off again.
 */
#include "readers/Clipping.h"

#include <QCryptographicHash>

namespace halvorin {

namespace {

/// Characters of a key's digest: 132 bits of SHA-256 in Base64.
constexpr qsizetype digestLength = 22;

QString cut(QStringView text, qsizetype length)
{
    // Reads the unit at `length`, so the text must be longer than that. When the unit is the
    // second half of a surrogate pair, the cut moves back by one to keep the pair whole.
    return text.first(text[length].isLowSurrogate() ? length - 1 : length).toString() + u'…';
}

} // namespace

QString clippedName(QStringView name)
{
    return name.size() <= longestName ? name.toString() : cut(name, longestName);
}

QString clippedKey(QStringView key, qsizetype limit)
{
    if (key.size() <= limit)
        return key.toString();
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return cut(key, limit) + QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding).first(digestLength));
}

MacText shownPartOfKey(const MacText& key, qsizetype limit)
{
    // With a limit of 1024, a cut key has 1024 + 1 + 22 = 1047 units, or 1046 when a pair was
    // spared, so its length alone gives it away.
    return key.length() > limit ? key.chopped(digestLength) : key;
}

} // namespace halvorin
