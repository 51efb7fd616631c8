#pragma once

#include <QStringList>

#include <vector>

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

/// A name made to disguise the sentence it stands in, and what a person must read of it there.
struct HostileName {
    QString name;
    QString seen;
};

inline const std::vector<HostileName> hostileNames = {
    {"Calc\u202Eexe.tac", "Calcexe.tac"},                                // would turn the rest of its sentence around
    {"Face\u200BTime", "FaceTime"},                                      // an invisible space in a known name
    {"Notes\n- FaceTime got Camera\r\n", "Notes - FaceTime got Camera"}, // would forge a line of its own
    {"Notes got Reminders" + QString(90, QChar(0x00A0)), "Notes got Reminders"}, // padding
    {QString("Very Long Name ").repeated(12) + "Helper", QString("Very Long Name ").repeated(12) + "Helper"},
};

} // namespace halvorin::testing
