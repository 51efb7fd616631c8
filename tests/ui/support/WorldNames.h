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
    "ગુજરાતી શબ્દકોશ",                      // Gujarati
    "ಕನ್ನಡ ಪದಕೋಶ",                         // Kannada
    "සිංහල ශබ්දකෝෂය",                       // Sinhala
    "ພາສາລາວ",                            // Lao: a face for many scripts has it too
    "മലയാളം നിഘണ്ടു",                       // Malayalam
    "1️⃣ Password",                   // a keycap: a digit, a selector and a frame
    "Tab\uE071\uE072",                    // private characters where Inter keeps its tabular digits
};

/// More names, whose letters PDF readers find hard to give back whole and in order: marks that sit on letters,
/// clusters that shaping reorders, directions that change within a name, and emoji newer than any font with outlines.
inline const QStringList printedNames = {
    "ދިވެހި",               // Thaana
    "മലയാളം കലണ്ടർ",      // Malayalam
    "සිංහල දින දසුන",       // Sinhala
    "བོད་ཡིག",             // Tibetan
    "ગુજરાતી પંચાંગ",       // Gujarati
    "שָׁלוֹם עֲלֵיכֶם",        // Hebrew with points
    "مُحَمَّد",              // Arabic with marks
    "Photos תמונות Pro", // both directions
    "Melt 🫠",         // an emoji of Unicode 14
    "Count 1️⃣ up",  // a keycap
    "Thumbs 👍🏽",   // a skin tone
    "Tokyo 🇯🇵",          // a flag
    "ਪੰਜਾਬੀ ਕੈਮਰਾ",        // Gurmukhi
    "دفتر الملاحظات",    // Arabic, two words
};

/// A name made to disguise the sentence it stands in, and what a person must read of it there.
struct HostileName {
    QString name;
    QString seen;
    /// It holds right-to-left text, so plain text too isolates it.
    bool turns = false;

    /// As windows and paper show it.
    QString isolated() const { return "\u2068" + seen + "\u2069"; }
    /// As plain text and notifications show it, isolated only where its direction needs that.
    QString plain() const { return turns ? isolated() : seen; }
};

inline const std::vector<HostileName> hostileNames = {
    {"Calc\u202Eexe.tac", "Calcexe.tac"},                                // would turn the rest of its sentence around
    {"Face\u200BTime", "FaceTime"},                                      // an invisible space in a known name
    {"Notes\n- FaceTime got Camera\r\n", "Notes - FaceTime got Camera"}, // would forge a line of its own
    {"Notes got Reminders" + QString(90, QChar(0x00A0)), "Notes got Reminders"}, // padding
    {QString("Very Long Name ").repeated(12) + "Helper", QString("Very Long Name ").repeated(12) + "Helper"},
    {QString::fromUcs4(U"\U0001E7E0\U0001E7E1\U0001E7E2 Helper"),
        QString::fromUcs4(U"\U0001E7E0\U0001E7E1\U0001E7E2 Helper")},           // letters that no font draws
    {"Bad\u202Egpj.exe\nSafe", "Badgpj.exe Safe"},                              // turns and breaks the headline
    {"Term\u202E", "Term"},                                                     // a host app's name
    {"\u05E9\u05DC\u05D5\u05DD\u202E\u2067", "\u05E9\u05DC\u05D5\u05DD", true}, // Hebrew, and controls left open
    {"Ca\uFFFFm\uFDD0", "Cam"},                                                 // noncharacters, drawn as boxes
};

} // namespace halvorin::testing
