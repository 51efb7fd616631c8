#include "base/ShownName.h"

#include "support/Testing.h"

#include <thread>

namespace halvorin::testing {

TEST(ShownName, KeepsNothingThatCouldDisguiseIt)
{
    const std::pair<QString, QString> cases[] = {
        {"Calc\u202Eexe.tac", "Calcexe.tac"},                 // an override it never closes
        {"a\u202Bb\u202Cc\u202Cd", "a\u202Bb\u202Ccd"},       // a closed embedding stays, the stray closer goes
        {"a\u2067b\u202Ec\u2069d\u2069", "a\u2067bc\u2069d"}, // an isolate's pop does not count as the closer within
        {"Face\u200BTime", "FaceTime"},
        {"Face\u200DTi\u200Cme\u2060\uFEFF\u00AD\u200E", "FaceTime"}, // joiners between letters that do not join
        {"Notes\nFaceTime got Camera\r\n\u2028x\ty", "Notes FaceTime got Camera x y"},
        {"Notes got Reminders" + QString(90, QChar(0x00A0)), "Notes got Reminders"},
        {" \u3000 a \u2003\u00A0 b\u0007\u001B\u0085", "a b"},
        {"\u0301\uFE0Fx", "x"}, // a mark and a variation selector with nothing to act on
        {"a" + QString(QChar(0xD800)) + "b" + QChar(0xDC00), "a\uFFFDb\uFFFD"},
        {"\u200D\u200C\u202C\u202E\u2069\n",
            "U+200D U+200C U+202C U+202E U+2069 U+000A"},       // nothing shows, so it is spelled
        {"\u3164", "U+3164"}, {"\u1820\u200D\u180E", "\u1820"}, // a joiner whose next character goes
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(ShownName::cleaned(MacText(name)), shown) << name.toUcs4().size();
        EXPECT_EQ(ShownName::cleaned(MacText(shown)), shown) << "cleaned once is clean";
    }
}

TEST(ShownName, EveryCopyOfANameSharesTheFormsThatAnyOfThemMakesFirst)
{
    const MacText name = "Calc\u202Eexe.tac";
    // Copied before any form is made, and asked at once.
    std::vector<MacText> copies(8, name);
    std::vector<const QChar*> shown(copies.size());
    std::vector<std::thread> threads;
    for (size_t index = 0; index < copies.size(); ++index)
        threads.emplace_back([&, index] { shown[index] = ShownName::cleaned(copies[index]).constData(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_THAT(shown, Each(ShownName::cleaned(name).constData()));
}

TEST(ShownName, KeepsWhatJoinsOrModifies)
{
    const QString kept[] = {
        "क्\u200Dष",                                                         // a Devanagari half form
        "می\u200Cخواهم",                                                    // a Persian word with a non-joiner
        "👩\u200D💻 👩🏽\u200D🚀 ❤\uFE0F\u200D🔥",            // emoji that a joiner makes one
        "1\uFE0F\u20E3 ✂\uFE0F 🏳\uFE0F\u200D🌈",                     // a keycap and presentation selectors
        "🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", // a flag made of tags
        "\u0600\u0661\u0662 \U000110BD",                                    // signs that stand before numbers
        "\U0001D49Cpp 𝔸",                                                   // beyond the first 65536 characters
    };
    for (const QString& name : kept)
        EXPECT_EQ(ShownName::cleaned(MacText(name)), name);
    EXPECT_EQ(ShownName::cleaned("🏴\U000E0067\U000E0062 x"), "🏴 x") << "tags that never end";
}

TEST(ShownName, KeepsWhatAScriptNeedsAndDropsWhatNothingUses)
{
    const std::pair<QString, QString> cases[] = {
        {"\u0489Cam", "Cam"},                  // an enclosing mark at the start would be drawn over the tile
        {"Ca\uFFFFm\uFDD0", "Cam"},            // noncharacters are drawn as boxes
        {"\u3164\u3164Cam", "Cam"},            // leading fillers
        {"Cam\u3164\u3164Notes", "Cam Notes"}, // fillers inside are the blank they are drawn as
        {"\u1828\u1820\u182E\u180E\u1820", "\u1828\u1820\u182E\u180E\u1820"}, // it chooses the last vowel's form
        {"Cam\u180E", "Cam"},
        {"a\u180E\u1820", "a\u1820"},                                         // outside a Mongolian word
        {"\u260E\uFE0E \u260E\uFE0F", "\u260E\uFE0E \u260E\uFE0F"},           // text and emoji looks
        {"\u0639\u0631\u200C\u0628\u064A", "\u0639\u0631\u200C\u0628\u064A"}, // Arabic with a non-joiner
        {"\u0639\u200Cx", "\u0639x"},                                         // between two scripts it joins nothing
        {"\U00013000\U00013430\U00013001", "\U00013000\U00013430\U00013001"}, // a hieroglyphs' quadrat
        {"👨\u200D👩\u200D👧 🧑🏽\u200D💻", "👨\u200D👩\u200D👧 🧑🏽\u200D💻"},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(ShownName::cleaned(MacText(name)), shown) << name.toUcs4().size();
        EXPECT_FALSE(ShownName::showsNothing(MacText(name)));
    }
}

TEST(ShownName, IsolatesTheNameAtTheStartOfASentence)
{
    const QString isolatedCalc = "\u2068Calcexe.tac\u2069";
    EXPECT_EQ(ShownName::isolated("Calc\u202Eexe.tac"), isolatedCalc);
    EXPECT_EQ(ShownName::sentence("Calc\u202Eexe.tac got Screen Recording", "Calc\u202Eexe.tac"),
        (NamedSentence{isolatedCalc, " got Screen Recording"}));

    // The name is read where Halvorin put it, however often it occurs.
    EXPECT_EQ(ShownName::sentence("got got got Camera", "got").text(), "\u2068got\u2069 got got Camera");
    EXPECT_EQ(ShownName::sentence("Notes got Camera", "Note"), (NamedSentence{{}, "Notes got Camera"}));
    EXPECT_EQ(ShownName::sentence("A remote session started in x\u202E\ny at 10:00.", "x\u202E\ny"),
        (NamedSentence{{}, "A remote session started in x y at 10:00."}));
    EXPECT_EQ(ShownName::sentence("Its name is  a\u202Eb.", ""), (NamedSentence{{}, "Its name is  ab."}));
}

TEST(ShownName, PlainTextIsolatesOnlyANameWhoseDirectionCouldMoveTheRest)
{
    const std::pair<QString, QString> cases[] = {
        {"Notes", "Notes"}, {"Calc\u202Eexe.tac", "Calcexe.tac"}, // its override is gone, and nothing in it turns
        {"Photos 2", "Photos 2"}, {"\u05E9\u05DC\u05D5\u05DD", "\u2068\u05E9\u05DC\u05D5\u05DD\u2069"},
        {"Photos \u05EA\u05DE\u05D5\u05E0\u05D5\u05EA", "\u2068Photos \u05EA\u05DE\u05D5\u05E0\u05D5\u05EA\u2069"},
        {"\u0661\u0662 3", "\u2068\u0661\u0662 3\u2069"}, // Arabic digits turn a run of numbers around
        {"a\u2067b\u2069", "\u2068a\u2067b\u2069\u2069"}, // an isolate that it closes itself
    };
    for (const auto& [name, plain] : cases) {
        EXPECT_EQ(ShownName::plain(MacText(name)), plain) << name;
        EXPECT_EQ(ShownName::withName(MacText(name), " got Camera").plainText(), plain + " got Camera") << name;
    }
}

TEST(ShownName, ANameThatShowsNothingCountsAsMissing)
{
    const QString invisible[] = {"", " \n", "\u3164", "\u2800\u2800\u2800", "\u200B\u2060", "\u115F\u1160\uFFA0",
        "\u17B4 \u034F", "\u202E\u2069", "\u0301", "\u20DD", " \u0489", "\uFFFF\uFDD0", "\U0010FFFE\uFE0F"};
    for (const QString& name : invisible) {
        EXPECT_TRUE(ShownName::showsNothing(MacText(name))) << name.toUcs4().size();
        EXPECT_EQ(ShownName::orFallback(MacText(name), "com.acme.notes"), "com.acme.notes");
    }
    for (const QString name : {"\u3164a", ".", "e\u0301", "\u2801", "\uE000", "\U000E0100x"}) {
        EXPECT_FALSE(ShownName::showsNothing(MacText(name))) << name;
        EXPECT_EQ(ShownName::orFallback(MacText(name), "com.acme.notes"), MacText(name));
    }
}

} // namespace halvorin::testing
