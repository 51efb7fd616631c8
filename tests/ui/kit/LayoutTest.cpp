#include "ui/kit/Kit.h"
#include "ui/kit/text/TextLayout.h"
#include "ui/support/User.h"
#include "ui/support/WorldNames.h"

#include <QPaintEngine>
#include <QRawFont>
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qtextengine_p.h>

namespace halvorin::testing {
namespace {

/// A shape that can be found by its name.
View box(const QString& name)
{
    return Rectangle(Brand::accent).accessibilityLabel(name);
}

View box(const QString& name, double width, double height)
{
    return box(name).frame(width, height);
}

using Places = std::vector<std::pair<QString, QRect>>;

/// A run of glyphs from one face, as a window draws it.
struct Drawn {
    QString family;
    std::vector<quint32> glyphs;
};

/// The glyphs that a window draws, with the face of each.
class GlyphRecorder : public QPaintDevice, QPaintEngine {
public:
    static std::vector<Drawn> of(const View& view, QSize size = {400, 40})
    {
        RootView root({}, [&] { return view; });
        testing::User(root, size).settle();
        GlyphRecorder recorder(size);
        root.render(&recorder);
        return recorder.m_drawn;
    }

private:
    explicit GlyphRecorder(QSize size)
        : QPaintEngine(AllFeatures)
        , m_size(size)
    {
    }

    QPaintEngine* paintEngine() const override { return const_cast<GlyphRecorder*>(this); }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        default: return 1;
        }
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        const auto& inner = static_cast<const QTextItemInt&>(item);
        Drawn& drawn = m_drawn.emplace_back(Drawn{inner.fontEngine->fontDef.families.value(0), {}});
        for (int index = 0; index < inner.glyphs.numGlyphs; ++index)
            drawn.glyphs.push_back(inner.glyphs.glyphs[index]);
    }

    QSize m_size;
    std::vector<Drawn> m_drawn;
};

/// The glyphs by which `family` draws `text` when each character stands alone.
std::vector<quint32> unshaped(const QString& family, const QString& text)
{
    const QList<quint32> glyphs = QRawFont::fromFont(QFont(family)).glyphIndexesForString(text);
    return {glyphs.begin(), glyphs.end()};
}

TEST(Layout, PlacesViewsInARoomOf300By200)
{
    const struct {
        const char* what;
        View view;
        Places places;
    } cases[] = {
        {"a spacer takes what is left, and an absent view no spacing",
            HStack(10,
                {box("a", 40, 20), when(false, box("x")), withState(0, [](auto) { return View(); }), box("b", 40, 10),
                    Spacer(), box("c", 30, 20)}),
            {{"a", {0, 0, 40, 20}}, {"b", {50, 5, 40, 10}}, {"c", {270, 0, 30, 20}}}},
        {"flexible children share what the fixed ones leave",
            HStack(0, {box("a"), box("b", 100, 10), box("c"), Spacer(20)}).height(10),
            {{"a", {0, 0, 90, 10}}, {"c", {190, 0, 90, 10}}}},
        {"a higher priority leaves the others their minimum",
            HStack(0, {box("a").frame({.minWidth = 50, .maxWidth = unlimited}), box("b").layoutPriority(1)}).height(10),
            {{"a", {0, 0, 50, 10}}, {"b", {50, 0, 250, 10}}}},
        {"in a row of ideal height all stretch to the tallest",
            HStack(0, {box("a", 40, 70), box("b").width(1), box("c", 10, 10).fill(Align::bottomTrailing)})
                .fixedHeight(),
            {{"b", {40, 0, 1, 70}}, {"c", {290, 60, 10, 10}}}},
        {"negative padding reaches outside", box("a").padding(-8, 0).padding(20, 50), {{"a", {12, 50, 276, 100}}}},
        {"a frame takes room up to its maximum", HStack(0, {box("a", 10, 10).maxWidth(80), box("b", 10, 10)}),
            {{"a", {0, 0, 10, 10}}, {"b", {80, 0, 10, 10}}}},
        {"an overlay takes no room", VStack(0, {box("a", 20, 20).overlay(box("b", 40, 4), Align::bottom)}),
            {{"a", {0, 0, 20, 20}}, {"b", {-10, 16, 40, 4}}}},
        {"a flow keeps a child that ends exactly at its edge, and wraps below the tallest",
            FlowLayout(6, {box("a", 40, 10), box("b", 40, 30), box("c", 40, 10), box("d", 400, 10), box("e", 1, 1)})
                .width(132),
            {{"c", {92, 0, 40, 10}}, {"d", {0, 36, 400, 10}}, {"e", {0, 52, 1, 1}}}},
        {"grid columns share the width by weight",
            Grid({2, 1}, 6, {box("a").height(20), box("b", 5, 10), box("c", 5, 5)}),
            {{"a", {0, 0, 196, 20}}, {"b", {202, 5, 5, 10}}, {"c", {0, 26, 5, 5}}}},
        {"the header keeps room for the window's buttons",
            WindowHeader{.title = "Title", .leading = box("a", 10, 10), .trailing = box("b", 10, 10)},
            {{"a", {86, 21, 10, 10}}, {"b", {276, 21, 10, 10}}}},
    };
    for (const auto& [what, view, places] : cases) {
        RootView root({}, [&view] { return view; });
        User user(root, QSize(300, 200));
        for (const auto& [name, rect] : places) {
            const QRect found = user.control(name).rect;
            EXPECT_EQ(found, rect) << what << ": " << name << " is at " << found.x() << "," << found.y() << " "
                                   << found.width() << "x" << found.height();
        }
    }
}

QSizeF sizeOf(const View& view, double width = 1000)
{
    return Printable(view, width).size();
}

TEST(Layout, TextWrapsOrIsShortenedButNeverSticksOut)
{
    for (const QString& text :
        {QString(500, 'W'), QString("word ").repeated(100), QString("שלום 👩‍💻 ").repeated(60)}) {
        EXPECT_GT(sizeOf(Text(text), 200).height(), 100);
        EXPECT_LE(sizeOf(Text(text), 200).width(), 200);
        const double line = sizeOf(Text(text).lineLimit(1), 200).height();
        EXPECT_EQ(sizeOf(Text(text).lineLimit(2).lineSpacing(2), 200), QSizeF(200, 2 * line + 2));

        for (const Truncation truncation : {Truncation::tail, Truncation::middle}) {
            RootView root({}, [&] { return Text(text).lineLimit(1, truncation).width(100); });
            const QImage picture = User(root, QSize(300, 60)).picture();
            const auto isBlank = [&](QRect area) { return picture.copy(area) == picture.copy(area.translated(0, 30)); };
            EXPECT_FALSE(isBlank({50, 0, 50, 16}));
            EXPECT_TRUE(isBlank({102, 0, 198, 20}));
        }
    }
    EXPECT_EQ(sizeOf(Text("two\nlines").lineLimit(1)).height(), 16);
    EXPECT_EQ(sizeOf(Text("two\nlines")).height(), 32);
}

/// Where `picture`, or the part of it within `columns`, differs from its top left pixel.
QRect inked(const QImage& picture, std::pair<int, int> columns = {0, INT_MAX})
{
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = columns.first; x < std::min(columns.second, picture.width()); ++x) {
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

/// Whether all that is drawn in `picture` lies between the top and the bottom of `box`.
::testing::AssertionResult holdsInk(const QRectF& box, const QImage& picture)
{
    const QRectF ink = inked(picture);
    if (ink.top() >= box.top() && ink.bottom() <= box.bottom())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ink from " << ink.top() << " to " << ink.bottom() << ", the box from "
                                         << box.top() << " to " << box.bottom();
}

TEST(Layout, MarksAboveAndBelowStayInsideTheirLine)
{
    // Marks of these reach far above and below a line of the kit's own face, as the one under them is.
    const QString names[] = {"ᬓᬫᬾᬭ", "ꦏꦩꦺꦫ", "བོད་ཡིག", "မြန်မာ", "ปฏิทินไทย", "Party 🎉 Time 👩‍💻"};
    const QString under = "Wed 01:02 ·";
    kit::FontResolver fonts;
    for (const QString& name : names) {
        for (const bool nameShown : {true, false}) {
            const auto stack = [&] {
                return VStack(0, {Text(name).opacity(nameShown ? 1 : 0), Text(under).opacity(nameShown ? 0 : 1)});
            };
            RootView root({}, [&] { return stack().padding(40); });
            User user(root, QSize(400, 200));
            EXPECT_TRUE(holdsInk(user.control(nameShown ? name : under).rect, user.picture())) << name << " on screen";

            // On paper too, the name's box is as tall as the name alone.
            const Printable page(stack(), 400);
            QImage paper(400, 200, QImage::Format_ARGB32_Premultiplied);
            paper.fill(Qt::white);
            QPainter painter(&paper);
            page.draw(painter, {0, 40});
            painter.end();
            const double nameHeight = sizeOf(Text(name)).height();
            const QRectF box = nameShown ? QRectF(0, 40, 400, nameHeight)
                                         : QRectF(0, 40 + nameHeight, 400, page.size().height() - nameHeight);
            EXPECT_TRUE(holdsInk(box, paper)) << name << " on paper";
        }

        // As are the lines of one text.
        kit::TextLayout layout(fonts, {.runs = {{.text = name}, {.text = "\n" + under, .color = Brand::clear}}});
        QImage picture(400, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        layout.draw(painter, {0, 40}, 400, Qt::black, {});
        painter.end();
        EXPECT_TRUE(holdsInk(layout.lineAt(0, 400).translated(0, 40), picture)) << name << " in one text";
        EXPECT_EQ(layout.size(400).height(), layout.lineAt(int(layout.text().size()) - 1, 400).bottom()) << name;

        // Its line grows as much above as below, so that a text beside it in a row keeps its baseline.
        const QString word = " Wed";
        const View tall = StyledText({{.text = name, .color = Brand::clear}, {.text = word}});
        QImage row(400, 200, QImage::Format_ARGB32_Premultiplied);
        row.fill(Qt::white);
        QPainter rowPainter(&row);
        Printable(HStack(0, {tall, Text(word)}), 400).draw(rowPainter, {0, 40});
        rowPainter.end();
        // A colour emoji keeps its colour: only the word after the name is measured.
        const int nameEnds = int(sizeOf(Text(name)).width());
        const int wordEnds = int(sizeOf(tall).width());
        EXPECT_EQ(inked(row, {nameEnds, wordEnds}).top(), inked(row, {wordEnds + 1, 400}).top()) << name;
        EXPECT_EQ(inked(row, {nameEnds, wordEnds}).bottom(), inked(row, {wordEnds + 1, 400}).bottom()) << name;
    }
}

TEST(Layout, AChipWithASymbolOfAnotherFaceIsAsTallAsItsNeighboursWithItsTextOnTheirBaseline)
{
    // Inter lacks the star, which asks for its look as text; a face that has it is taller than Inter.
    const QString starred = "\u2605\uFE0E star";
    const QString word = "star";
    for (const bool mono : {false, true}) {
        RootView root({}, [&] { return ChipList(QStringList{starred, word}, mono); });
        User user(root, QSize(300, 60));
        const QRectF first = user.control(starred).rect;
        const QRectF second = user.control(word).rect;
        EXPECT_EQ(first.height(), second.height()) << mono;
        EXPECT_EQ(first.top(), second.top()) << mono;
        // The word's ink, against its chip's fill, from the right end of each chip's text.
        const QImage picture = user.picture();
        const double wordWidth = sizeOf(Text(word).size(12).monospaced(mono)).width();
        const auto wordInk = [&](const QRectF& text) {
            return inked(picture.copy(QRectF(text.right() - wordWidth, text.top(), wordWidth, text.height()).toRect()));
        };
        EXPECT_EQ(wordInk(first).bottom(), wordInk(second).bottom()) << mono;
        EXPECT_EQ(wordInk(first).top(), wordInk(second).top()) << mono;
    }
}

TEST(Layout, TheSameTextInTwoPlacesIsShownInTheWidthOfEach)
{
    // Both places share one layout of the text, laid out once.
    const QString text = QString("word ").repeated(40);
    const auto row = [&](double width) { return Text(text).lineLimit(1).width(width, Align::leading); };
    RootView root({}, [&] { return VStack(Align::leading, 4, {row(100), row(300), row(100)}); });
    User user(root, QSize(400, 60));
    for (int pass = 0; pass < 2; ++pass) {
        const QImage picture = user.picture();
        EXPECT_EQ(inked(picture.copy(0, 0, 400, 16)).right(), inked(picture.copy(0, 40, 400, 16)).right());
        EXPECT_LE(inked(picture.copy(0, 0, 400, 16)).right(), 100);
        EXPECT_GT(inked(picture.copy(0, 20, 400, 16)).right(), 250);
    }
}

TEST(Layout, WhereASentenceDoesNotFitItsNameLosesItsMiddleAndTheRestStaysWhole)
{
    const QString rest = " got Screen Recording";
    kit::FontResolver fonts;
    const auto shown = [&](const QString& name, double width, int lines = 1) {
        kit::TextLayout layout(fonts,
            {.runs = {{.text = ShownName::isolated(MacText(name)), .isName = true}, {.text = rest}},
                .style = {.lineLimit = lines}});
        return std::pair(layout.shownText(width), layout.size(width).width());
    };
    const QString name = "Notes " + QString("Reminders ").repeated(30) + "Helper";
    for (const int lines : {1, 2}) {
        const auto [text, width] = shown(name, 300, lines);
        EXPECT_TRUE(text.startsWith("\u2068Notes Rem")) << text;
        EXPECT_TRUE(text.endsWith("Helper\u2069" + rest)) << text;
        EXPECT_EQ(text.count(u'\u2026'), 1) << text;
        EXPECT_LE(width, 300);
    }
    EXPECT_EQ(shown("Notes", 300).first, "\u2068Notes\u2069" + rest);
    // A name cut before it came, which ends in an ellipsis, loses its end to that one ellipsis.
    const auto [cut, cutWidth] = shown(QString(150, 'W') + u'\u2026', 300);
    EXPECT_TRUE(cut.startsWith("\u2068WWW") && cut.endsWith("W\u2026\u2069" + rest)) << cut;
    EXPECT_EQ(cut.count(u'\u2026'), 1) << cut;
    EXPECT_LE(cutWidth, 300);
    // Where not even the rest fits, the sentence is shortened at its end as any other text.
    const auto [narrow, narrowWidth] = shown(name, 80);
    EXPECT_TRUE(narrow.endsWith(u'\u2026')) << narrow;
    EXPECT_LE(narrowWidth, 80);
}

TEST(Layout, ANameInAnotherDirectionLeavesWhatFollowsItInPlace)
{
    // Unisolated, the number after a Hebrew name would be drawn before it.
    kit::FontResolver fonts;
    kit::TextLayout layout(fonts,
        {.runs = {{.text = ShownName::isolated("\u05E9\u05DC\u05D5\u05DD"), .isName = true}, {.text = " 3 apps"}}});
    const double width = layout.size(1000).width();
    const int afterNumber = int(layout.text().indexOf('3')) + 1;
    double x = 0;
    while (x < width && layout.positionAt({x, 8}, 1000) != afterNumber)
        ++x;
    EXPECT_GT(x, width / 3);
}

TEST(Layout, TextHasHalfSizesTabularDigitsAndNoMarkup)
{
    const View text = Text("The quick brown fox jumps over the lazy dog");
    EXPECT_NEAR(
        sizeOf(text.size(12.5)).width(), (sizeOf(text.size(12)).width() + sizeOf(text.size(13)).width()) / 2, 1.5);
    EXPECT_GT(sizeOf(Text("<b>hi</b>")).width(), 3 * sizeOf(Text("hi")).width());

    RootView root({}, [] { return VStack(0, {Text("11:11"), Text("08:40")}).tabular(); });
    User user(root, QSize(100, 100));
    EXPECT_EQ(user.control("11:11").rect.width(), user.control("08:40").rect.width());
}

TEST(Layout, EveryCharacterOfEveryScriptHasAGlyph)
{
    kit::FontResolver fonts;
    for (const QString& name : worldNames) {
        const QStringList families = fonts.families(Brand::Fonts::text, name);
        std::vector<QRawFont> fonts;
        for (const QString& family : families) {
            fonts.push_back(QRawFont::fromFont(QFont(family)));
            EXPECT_EQ(fonts.back().familyName(), family) << "is missing";
        }
        for (const char32_t character : name.toUcs4()) {
            // Joiners and variation selectors only change how their neighbours look.
            if (QChar::isSpace(character) || QChar::category(character) == QChar::Other_Format
                || (character >= 0xFE00 && character <= 0xFE0F))
                continue;
            EXPECT_TRUE(
                std::ranges::any_of(fonts, [&](const QRawFont& font) { return font.supportsCharacter(character); }))
                << std::hex << int(character) << " of " << name;
        }
    }
}

TEST(Layout, EachScriptIsDrawnInItsOwnFaceWithoutBoxes)
{
    const std::pair<QString, QString> faces[] = {
        {"ދިވެހި", "Noto Sans Thaana Shaped"},
        {"ગુજરાતી શબ્દકોશ", "Noto Sans Gujarati"},
        {"ಕನ್ನಡ ಪದಕೋಶ", "Noto Sans Kannada"},
        {"සිංහල ශබ්දකෝෂය", "Noto Sans Sinhala"},
        {"ພາສາລາວ", "Noto Sans Lao"},
        {"മലയാളം നിഘണ്ടു", "Noto Sans Malayalam"},
        {"བོད་ཡིག", "Noto Serif Tibetan"},
        {"التقويم الهجري", "Noto Sans Arabic"},
        {"카카오톡 메신저", "Noto Sans CJK JP"},
    };
    for (const auto& [name, face] : faces) {
        for (const Weight weight : {Weight::regular, Weight::bold}) {
            const std::vector<Drawn> drawn = GlyphRecorder::of(Text("App " + name).weight(weight));
            EXPECT_THAT(drawn, Contains(Field(&Drawn::family, face))) << name;
            EXPECT_THAT(drawn, Each(Field(&Drawn::family, ::testing::AnyOf(Brand::Fonts::text, face)))) << name;
        }
    }
    for (const QString& name : worldNames + printedNames) {
        // Private characters show as boxes, on purpose.
        if (name.contains(QRegularExpression("\\p{Co}")))
            continue;
        for (const Drawn& drawn : GlyphRecorder::of(Text(name)))
            EXPECT_THAT(drawn.glyphs, Each(::testing::Ne(0u))) << name << " in " << drawn.family;
    }
}

TEST(Layout, AKeycapIsOneGlyphAndAPrivateCharacterIsNeverTakenForTheKitsDigits)
{
    for (const QString key : {"1", "#", "*"}) {
        for (const bool tabular : {false, true}) {
            const View keycap = Text(key + "\uFE0F\u20E3 Password");
            const std::vector<Drawn> drawn = GlyphRecorder::of(tabular ? keycap.tabular() : keycap);
            // The emoji face draws the whole keycap as one glyph, which is neither its frame alone nor its key.
            const std::vector<quint32> frameOrKey = unshaped(Brand::Fonts::emoji, "\u20E3" + key);
            EXPECT_THAT(drawn,
                ElementsAre(Field(&Drawn::glyphs, ElementsAre(Not(::testing::AnyOfArray(frameOrKey)))),
                    Field(&Drawn::family, Brand::Fonts::text)))
                << key << tabular;
            EXPECT_EQ(drawn.front().family, Brand::Fonts::emoji);
        }
    }

    // Inter keeps its tabular digits at private characters: only the kit's own digits may come out as them.
    const std::vector<quint32> digits = unshaped(Brand::Fonts::text, "\uE071\uE072\uE073");
    int tabularDigits = 0;
    for (const Drawn& drawn : GlyphRecorder::of(Text("Tab\uE071\uE072 12").tabular())) {
        if (drawn.family == Brand::Fonts::text)
            tabularDigits += int(std::ranges::count_if(
                drawn.glyphs, [&](quint32 glyph) { return std::ranges::find(digits, glyph) != digits.end(); }));
    }
    EXPECT_EQ(tabularDigits, 2);
}

TEST(Layout, ASymbolIsDrawnInTheStyleThatItsSelectorAsksFor)
{
    const auto emojiGlyphs = [](const std::vector<Drawn>& drawn) {
        size_t count = 0;
        for (const Drawn& run : drawn)
            count += run.family == Brand::Fonts::emoji ? run.glyphs.size() : 0;
        return count;
    };
    // Texts in other scripts' faces and emoji leave faces with Qt that a symbol must not be drawn with.
    for (const QString& name : worldNames + printedNames)
        GlyphRecorder::of(Text(name));
    // A telephone, scissors and a recycling sign that faces for other scripts have, a plane and a check mark that a
    // face for many languages has, a heart in the kit's own face, and a watch and a cup whose look is emoji unless
    // they ask otherwise.
    for (const char16_t symbol : {0x260E, 0x2702, 0x267B, 0x2708, 0x2714, 0x2764, 0x231A, 0x2615}) {
        const QString outline = QChar(symbol) + QString("\uFE0E");
        const QString emoji = QChar(symbol) + QString("\uFE0F");
        // Each as often as the other, so that neither is drawn only after the other.
        for (const QString& text : {outline, emoji, outline + " " + emoji, emoji + " " + outline, outline}) {
            const std::vector<Drawn> drawn = GlyphRecorder::of(Text("App " + text));
            EXPECT_EQ(emojiGlyphs(drawn), size_t(text.count(emoji))) << text;
            for (const Drawn& run : drawn)
                EXPECT_THAT(run.glyphs, Each(::testing::Ne(0u))) << text << " in " << run.family;
        }
    }
}

TEST(Layout, APathIsShapedYetKeepsEachSignApart)
{
    const QString arabic = "التقويم";
    const QString hangul = "\u1112\u1161\u11AB"; // 한 in jamo that join
    const QString signs = "a->b//c...d!=e";
    const std::vector<Drawn> drawn =
        GlyphRecorder::of(Text("/Applications/" + arabic + hangul + "/" + signs).monospaced(), {900, 40});
    const auto glyphsOf = [&](const QString& family) {
        std::vector<quint32> all;
        for (const Drawn& run : drawn) {
            if (run.family == family)
                all.insert(all.end(), run.glyphs.begin(), run.glyphs.end());
        }
        return all;
    };
    // Letters that join take other glyphs than they have alone.
    EXPECT_THAT(
        glyphsOf("Noto Sans Arabic"), Not(::testing::UnorderedElementsAreArray(unshaped("Noto Sans Arabic", arabic))));
    EXPECT_THAT(glyphsOf("Noto Sans CJK JP"), Not(ElementsAreArray(unshaped("Noto Sans CJK JP", hangul))));
    const std::vector<quint32> latin = glyphsOf(Brand::Fonts::monospaced);
    const std::vector<quint32> alone = unshaped(Brand::Fonts::monospaced, "/Applications/" + QString("/") + signs);
    EXPECT_EQ(std::multiset(latin.begin(), latin.end()), std::multiset(alone.begin(), alone.end()));
}

TEST(Layout, AColourEmojiTakesTheWidthThatItsFontGivesIt)
{
    const QString emoji = "😀🎉👍🏽✂️";
    RootView root({}, [&] { return HStack(0, {Text(emoji).size(13), Spacer()}); });
    // Each glyph of the emoji font is 2550 of its 2048 units wide, also one that a selector or a modifier chose.
    EXPECT_NEAR(User(root, QSize(200, 40)).control(emoji).rect.width(), 4 * 13 * 2550.0 / 2048, 2);
}

TEST(Layout, OnlyAPillWithAMaximumGivesWay)
{
    const Pill pill("A status that is far too long for its place", Tone::warn);
    EXPECT_GT(sizeOf(pill, 80).width(), 200);
    EXPECT_EQ(sizeOf(pill.maxWidth(80)), QSizeF(80, sizeOf(pill).height()));
}

} // namespace
} // namespace halvorin::testing
