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
    constexpr qsizetype limit = 1024;
    return name.size() <= limit ? name.toString() : cut(name, limit);
}

QString clippedKey(QStringView key, qsizetype limit)
{
    if (key.size() <= limit)
        return key.toString();
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return cut(key, limit) + QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding).first(22));
}

} // namespace halvorin
