/*
 * Checks how Unicode compares, searches, sorts, capitalizes, trims and decodes text, with the
 * cases where a plain comparison of code units would give another answer.
 */
#include "base/Unicode.h"

#include "support/Testing.h"

namespace halvorin::testing {

TEST(Unicode, ComposedAndDecomposedSpellingsAreOneText)
{
    EXPECT_TRUE(Unicode::equivalent("caf\u00E9", "cafe\u0301"));
    EXPECT_TRUE(Unicode::compare("caf\u00E9", "cafe\u0301") == 0);
    EXPECT_TRUE(Unicode::equalIgnoringCase("CAF\u00C9 STRASSE", "cafe\u0301 straße"));
    EXPECT_TRUE(Unicode::containsIgnoringCase("Le Cafe\u0301", "CAF\u00C9"));
    // The letters "cafe" do occur there, but the accent belongs to the last one, so a match may
    // not end before it.
    EXPECT_FALSE(Unicode::containsIgnoringCase("Le Cafe\u0301", "cafe"));
    EXPECT_TRUE(Unicode::containsIgnoringCase("Visual Studio Code", "STUDIO c"));
    EXPECT_FALSE(Unicode::containsIgnoringCase("Code", "Codex"));
    EXPECT_TRUE(Unicode::containsIgnoringCase("Code", ""));
    EXPECT_TRUE(Unicode::containsIgnoringCase("\u212Aeynote", "key"));
}

TEST(Unicode, ACaselessTextMatchesWhatItEqualsIgnoringCaseWhicheverSideIsASCII)
{
    // Lengths cannot rule out a match early: "straße" has six characters and "STRASSE" seven, yet
    // they are equal.
    const struct {
        QString text;
        QString other;
        bool equal;
    } cases[] = {
        {"Claude", "CLAUDE", true},
        {"Claude", "Claud", false},
        {"Claude", "Claude ", false},
        {"straße", "STRASSE", true},
        {"STRASSE", "straße", true},
        {"Kelvin", "kelvin", true},
        {"kelvin", "KELVIN", true},
        {"ﬀ", "FF", true},
        {"FF", "ﬀ", true},
        {"café", "CAFÉ", true},
        {"café", "cafe", false},
        {"cafe", "café", false},
        {"", "", true},
    };
    // The sides are swapped in the second check, so each pair is tested in both directions.
    for (const auto& [text, other, equal] : cases) {
        EXPECT_EQ(Unicode::CaselessText(text).matches(other), equal) << text << " " << other;
        EXPECT_EQ(Unicode::equalIgnoringCase(other, text), equal) << other << " " << text;
    }
}

TEST(Unicode, OrdersByCodePointOrAsPeopleExpect)
{
    // In UTF-16 the emoji starts with D83D, below FF21, so sorting by code units would put it
    // before the fullwidth letter. By code point, 1F600 comes last.
    QStringList names{"😀", "\uFF21", "adobe", "Éclair", "Finder", "Acrobat"};
    std::ranges::sort(names, Unicode::less);
    EXPECT_THAT(names, ElementsAre("Acrobat", "Finder", "adobe", "Éclair", "\uFF21", "😀"));
    // Relies on the order just checked: it drops the fullwidth letter and the emoji.
    names.resize(4);
    std::ranges::sort(names, Unicode::lessInLocale);
    EXPECT_THAT(names, ElementsAre("Acrobat", "adobe", "Éclair", "Finder"));
    // Names that differ only in case keep their places.
    EXPECT_THAT(Unicode::orderInLocale({"Finder", "ADOBE", "Éclair", "Acrobat", "adobe"}), ElementsAre(3, 1, 4, 2, 0));
}

TEST(Unicode, CapitalizesOnlyTheFirstCharacter)
{
    // The capital may be longer than the letter (ß gives SS), and the first character may take two
    // code units. A leading digit stays, and no later letter is raised in its place.
    const std::pair<QString, QString> cases[] = {
        {"", ""}, {"reads iTunes", "Reads iTunes"}, {"1password", "1password"}, {"ßa", "SSa"}, {"𐐨a", "𐐀a"}};
    for (const auto& [text, capitalized] : cases)
        EXPECT_EQ(Unicode::capitalizingFirst(text), capitalized);
}

TEST(Unicode, OnlyOneKindOfTrimmingTakesLineBreaks)
{
    // Trimming blanks stops at the line feed and at U+2028, though it takes the no-break space and
    // the tab before them.
    const QString text = "\u00A0\t\na b\u2028 ";
    EXPECT_EQ(Unicode::trimmingBlanks(text), "\na b\u2028");
    EXPECT_EQ(Unicode::trimmingWhiteSpace(text), "a b");
}

TEST(Unicode, DamagedUtf8IsReplacedOrRefused)
{
    EXPECT_EQ(Unicode::fromLossyUtf8("a\xFFz"), "a\uFFFDz");
    // A leading byte order mark is kept as a character, not swallowed.
    EXPECT_EQ(Unicode::fromLossyUtf8("\xEF\xBB\xBFz"), QString(QChar(0xFEFF)) + 'z');
    EXPECT_EQ(Unicode::fromStrictUtf8("caf\xC3\xA9"), "café");
    // C3 opens a two-byte sequence that never ends.
    EXPECT_EQ(Unicode::fromStrictUtf8("caf\xC3"), std::nullopt);
}

} // namespace halvorin::testing
