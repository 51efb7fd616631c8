#pragma once

#include <QStringList>

namespace halvorin::testing {

/// App names as their makers write them, one for each script that Halvorin must show and print: each font that
/// draws them, and each way in which a glyph can stand for other characters than its own, is among them.
inline const QStringList worldNames = {
    "Zoë’s Café Łódź Ærø",                // Latin with diacritics
    "Ψηφιακό Ημερολόγιο",                 // Greek: Inter draws ι with the glyph of ɩ
    "Календарь Ёлка",                     // Cyrillic
    "לוח שנה שלי",                        // Hebrew
    "التقويم الهجري",                     // Arabic: joined letters are glyphs of their own
    "हिन्दी पत्रिका क्षमा",                  // Devanagari: vowel signs move, conjuncts join
    "ปฏิทินไทย",                            // Thai
    "微信输入法",                         // Chinese
    "カレンダー日本",                     // Japanese
    "카카오톡 메신저",                    // Korean
    "Party 🎉 Time 👩‍💻 ✂️", // emoji beyond the first 65536 characters, a joined one, and a presented one
};

} // namespace halvorin::testing
