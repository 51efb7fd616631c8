#pragma once

#include <QString>

#include <initializer_list>

namespace halvorin {

/// One key made of several texts, any of which an app may have chosen. Each part comes after its length, so two
/// different lists of parts never share a key, whatever characters they hold.
inline QString joinedKey(std::initializer_list<QStringView> parts)
{
    QString key;
    for (const QStringView part : parts) {
        key += QString::number(part.size());
        key += u':';
        key += part;
    }
    return key;
}

} // namespace halvorin
