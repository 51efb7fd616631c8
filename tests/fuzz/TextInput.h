#pragma once

#include "ui/kit/core/ViewContext.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace halvorin::fuzz {

/// A text and how it is shown. As bytes it is three bytes of settings followed by the text in UTF-16, little-endian,
/// with no check on its surrogates; a missing byte counts as 0.
///
/// Each size and weight of a font has fallbacks of its own, which Qt finds anew for each character that the font
/// lacks, and does not keep for many fonts. So the sizes and weights are few, as in a window, where they stay.
struct TextInput {
    QString text;
    TextStyle style;
    /// The width offered, in points.
    double width = 0;
    /// Stands as an app's name does in an alert: in its shown form, semibold, followed by the rest of the sentence.
    bool inSentence = false;
    /// Stands alone as an app's name does in a list, in its shown form; unless it stands in a sentence.
    bool asName = false;
    bool dark = false;

    static TextInput fromBytes(QByteArrayView bytes)
    {
        const auto byte = [&](qsizetype index) { return index < bytes.size() ? uint8_t(bytes[index]) : uint8_t(0); };
        const uint8_t shape = byte(0);
        const uint8_t room = byte(1);
        const uint8_t look = byte(2);

        TextInput input;
        input.style.lineLimit = shape & 3;
        input.style.truncation = shape & 4 ? Truncation::middle : Truncation::tail;
        input.style.monospaced = shape & 8;
        input.style.tabular = shape & 16;
        input.inSentence = shape & 32;
        input.dark = shape & 64;
        input.style.size = shape & 128 ? smallSize : 13;
        input.width = 4 + room * 2;
        input.style.alignment = TextAlignment((look & 3) % 3);
        input.style.weight = look & 4 ? Weight::semibold : Weight::regular;
        input.asName = look & 8;
        for (qsizetype index = 3; index + 1 < bytes.size(); index += 2)
            input.text += QChar(char16_t(byte(index) | byte(index + 1) << 8));
        return input;
    }

    QByteArray toBytes() const
    {
        const int shape = style.lineLimit | (style.truncation == Truncation::middle) << 2 | style.monospaced << 3
            | style.tabular << 4 | inSentence << 5 | dark << 6 | (style.size == smallSize) << 7;
        const int look = int(style.alignment) | (style.weight == Weight::semibold) << 2 | asName << 3;
        QByteArray bytes;
        bytes += char(shape);
        bytes += char((int(width) - 4) / 2);
        bytes += char(look);
        for (const QChar unit : text) {
            bytes += char(unit.unicode() & 0xFF);
            bytes += char(unit.unicode() >> 8);
        }
        return bytes;
    }

private:
    static constexpr double smallSize = 11.5;
};

} // namespace halvorin::fuzz
