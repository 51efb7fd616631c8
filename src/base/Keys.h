#pragma once

#include <QString>

#include <charconv>
#include <initializer_list>

namespace halvorin {

/// One key made of several texts, any of which an app may have chosen. Each part comes after its length, so two
/// different lists of parts never share a key, whatever characters they hold.
inline QString joinedKey(std::initializer_list<QStringView> parts)
{
    // Room for the parts, and for lengths below ten million.
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size() + 8;
    QString key;
    key.reserve(size);
    for (const QStringView part : parts) {
        char digits[20];
        const char* const end = std::to_chars(std::begin(digits), std::end(digits), part.size()).ptr;
        key += QLatin1StringView(digits, end);
        key += u':';
        key += part;
    }
    return key;
}

} // namespace halvorin
