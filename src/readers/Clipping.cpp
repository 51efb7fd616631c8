#include "readers/Clipping.h"

#include <QCryptographicHash>

namespace halvorin {

namespace {

QString cut(QStringView text, qsizetype length)
{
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
    return cut(key, limit) + QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding).first(22));
}

} // namespace halvorin
