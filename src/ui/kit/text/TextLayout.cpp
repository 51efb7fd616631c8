#include "ui/kit/text/TextLayout.h"

#include <QGlyphRun>
#include <QHashFunctions>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

namespace halvorin::kit {

namespace {

/// Qt 6.4 rounds font sizes to whole pixels, and no Qt version is known yet that keeps half sizes. Laying out at twice
/// the size and drawing at half gives true half sizes.
constexpr double zoom = 2;
constexpr double capHeight = 0.727;
constexpr double widestLine = 1e6;
constexpr QChar ellipsis(0x2026);

/// Whether `index` falls in one of `ranges`, which are in order.
template <typename Range>
bool within(const std::vector<Range>& ranges, int index)
{
    const auto after = std::ranges::upper_bound(ranges, index, {}, &Range::start);
    return after != ranges.begin() && index < std::prev(after)->end;
}

/// Inter redraws these by their neighbours: "3x4" as a product, "->" as an arrow, a dash between digits as a glyph
/// that no PDF reader can turn back into text. The monospaced font joins any two signs of ASCII that make an operator
/// ("//", "..", "!="), and moves a backtick by the letter before it. Shaped on their own they stay what they are, and
/// words keep kerning. Qt 6.7 could turn these features off instead (QFont::setFeature).
bool mustStandAlone(const QString& text, qsizetype index, bool monospaced)
{
    static const QString signs = QStringLiteral("!#()*+-:;<=>?@[]{|}~«»‹›·•×÷−‐‑‒–—―←→");
    const QChar character = text[index];
    if (monospaced)
        return character > ' ' && character.unicode() < 0x7F && !character.isLetterOrNumber();
    if (character == 'x' || character == 'X')
        return index > 0 && (text[index - 1].isDigit() || (index + 1 < text.size() && text[index + 1].isDigit()));
    return !character.isLetterOrNumber() && signs.contains(character);
}

/// Qt 6.4 cannot ask a font for its tabular digits (Qt 6.7 can, with QFont::setFeature), but Inter also has them at
/// these private code points. A digit that another face draws, such as a keycap's, stays.
template <typename Range>
QString withTabularDigits(QString text, const std::vector<Range>& otherFaces, FontResolver& fonts)
{
    constexpr char16_t tabularZero = 0xE071;
    const bool available = fonts.draws(Brand::Fonts::text, tabularZero);
    for (int index = 0; available && index < text.size(); ++index) {
        QChar& character = text[index];
        if (character >= '0' && character <= '9' && !within(otherFaces, index))
            character = QChar(tabularZero + character.digitValue());
    }
    return text;
}

enum class Asked { nothing, emoji, text };

/// The face of `families` (the text's own first, the colour emoji face last) that must draw `character` itself, or
/// none where the text's own face or Qt may. Only a character with an emoji look is named, since Qt would otherwise
/// draw it in a face that it kept from another text. The emoji face draws one that asks for its emoji look, one that
/// Unicode shows so where it asks for neither look, and one that no other face has; the first other face that has it
/// draws the rest, so that one that asks for its text look is drawn so by any face that has it.
QString namedFace(char32_t character, Asked asked, const QStringList& families, FontResolver& fonts)
{
    const QString& emoji = families.constLast();
    if ((character < 0x80 && asked != Asked::emoji) || !fonts.draws(emoji, character))
        return {};
    if (asked == Asked::emoji || (asked == Asked::nothing && u_hasBinaryProperty(character, UCHAR_EMOJI_PRESENTATION)))
        return emoji;
    if (fonts.draws(families.constFirst(), character))
        return {};
    const auto face = std::find_if(families.begin() + 1, families.end() - 1,
        [&](const QString& family) { return fonts.draws(family, character); });
    return face != families.end() - 1 ? *face : emoji;
}

/// The character that begins at `index`, where a lone surrogate stands for itself.
char32_t characterAt(const QString& text, int index)
{
    return text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()
        ? QChar::surrogateToUcs4(text[index], text[index + 1])
        : text[index].unicode();
}

} // namespace

std::vector<TextLayout::NamedFace> TextLayout::namedFaces(
    const QString& text, const QStringList& families, FontResolver& fonts)
{
    std::vector<NamedFace> ranges;
    std::optional<QTextBoundaryFinder> finder;
    for (int index = 0; index < text.size();) {
        const char32_t character = characterAt(text, index);
        const int next = index + (character > 0xFFFF ? 2 : 1);
        if (!ranges.empty() && index < ranges.back().end) {
            index = next;
            continue;
        }
        // A keycap asks for its look with its frame, also without a selector.
        const QChar following = next < text.size() ? text[next] : QChar();
        const Asked asked = following == QChar(0xFE0F) || following == QChar(0x20E3) ? Asked::emoji
            : following == QChar(char16_t(FontResolver::textStyle))                  ? Asked::text
                                                                                     : Asked::nothing;
        if (const QString face = namedFace(character, asked, families, fonts); !face.isEmpty()) {
            if (!finder)
                finder.emplace(QTextBoundaryFinder::Grapheme, text);
            finder->setPosition(index);
            const int start = finder->isAtBoundary() ? index : int(finder->toPreviousBoundary());
            finder->setPosition(index);
            const int end = int(finder->toNextBoundary());
            if (!ranges.empty() && ranges.back().end == start && ranges.back().family == face)
                ranges.back().end = end;
            else
                ranges.push_back({start, end, face});
        }
        index = next;
    }
    return ranges;
}

namespace {

/// How far above and below its baseline the glyphs that other faces draw on `line` reach with their ink. A face's
/// ascent and descent are room for its tallest glyphs, which a symbol taken from a face for many scripts, such as a
/// star, is not among; the line keeps the kit's height and baseline unless a glyph really reaches beyond. Qt 6.4 also
/// counts every face of the line, even one that only has an invisible character that the kit's face lacks, such as
/// an isolate around a name, and a glyph without ink counts for nothing here.
std::pair<double, double> inkedExtents(const QTextLine& line, const FontResolver::Extents& ownFace, FontResolver& fonts)
{
    double ascent = 0;
    double descent = 0;
    if (line.ascent() <= ownFace.ascent + 0.01 && line.descent() <= ownFace.descent + 0.01)
        return {ascent, descent};
    const double baseline = line.y() + line.ascent();
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        if (font.ascent() <= ownFace.ascent + 0.01 && font.descent() <= ownFace.descent + 0.01)
            continue;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype index = 0; index < glyphs.size(); ++index) {
            const QRectF box = fonts.ink(font, glyphs[index]).translated(positions[index]);
            if (box.isEmpty())
                continue;
            ascent = std::max(ascent, baseline - box.top());
            descent = std::max(descent, box.bottom() - baseline);
        }
    }
    return {ascent, descent};
}

/// Where the baseline of a line in the kit's own face lies below its top: capitals stand in the middle of the line.
double capBaseline(const TextStyle& style)
{
    return std::round((lineHeight(style) + capHeight * style.size) / 2);
}

/// The positions between user-perceived characters, from 0 to the text's length.
std::vector<int> characterBoundaries(const QString& text)
{
    std::vector<int> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() >= 0)
        boundaries.push_back(int(finder.position()));
    return boundaries;
}

} // namespace

QFont fontFor(const TextStyle& style, double magnification)
{
    QFont font(style.monospaced ? Brand::Fonts::monospaced : Brand::Fonts::text);
    font.setStyleHint(style.monospaced ? QFont::Monospace : QFont::SansSerif);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(std::max(1, qRound(style.size * magnification)));
    font.setWeight(QFont::Weight(style.weight));
    if (style.tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking * magnification);
    return font;
}

double lineHeight(const TextStyle& style)
{
    return std::round(style.size * 1.21 + 0.2);
}

namespace {

/// The layouts that a resolver keeps, the latest first, as many as a window full of texts and the section before it
/// hold.
class SharedLayouts {
public:
    std::shared_ptr<TextLayout> layout(FontResolver& fonts, TextLayout::Source source)
    {
        const size_t key = hashOf(source);
        const auto [first, last] = m_places.equal_range(key);
        for (auto place = first; place != last; ++place) {
            if ((*place->second)->source() == source) {
                m_latest.splice(m_latest.begin(), m_latest, place->second);
                return m_latest.front();
            }
        }
        m_latest.push_front(std::make_shared<TextLayout>(fonts, std::move(source)));
        m_places.emplace(key, m_latest.begin());
        if (m_latest.size() > capacity)
            forgetOldest();
        return m_latest.front();
    }

private:
    static constexpr size_t capacity = 2000;

    static size_t hashOf(const TextLayout::Source& source)
    {
        const TextStyle& style = source.style;
        return qHashMulti(0, source.runs.size(), source.runs.empty() ? QString() : source.runs.front().text,
            source.runs.size() > 1 ? source.runs.back().text : QString(), style.size, int(style.weight),
            style.lineLimit, source.forPaper);
    }

    void forgetOldest()
    {
        const auto oldest = std::prev(m_latest.end());
        const auto [first, last] = m_places.equal_range(hashOf((*oldest)->source()));
        for (auto place = first; place != last; ++place) {
            if (place->second == oldest) {
                m_places.erase(place);
                break;
            }
        }
        m_latest.pop_back();
    }

    std::list<std::shared_ptr<TextLayout>> m_latest;
    std::unordered_multimap<size_t, std::list<std::shared_ptr<TextLayout>>::iterator> m_places;
};

} // namespace

std::shared_ptr<TextLayout> TextLayout::shared(FontResolver& fonts, Source source)
{
    std::shared_ptr<void>& kept = fonts.shapedTexts();
    if (!kept)
        kept = std::make_shared<SharedLayouts>();
    return static_cast<SharedLayouts*>(kept.get())->layout(fonts, std::move(source));
}

TextLayout::TextLayout(FontResolver& fonts, Source source)
    : m_fonts(&fonts)
    , m_source(std::move(source))
{
    for (const TextRun& run : m_source.runs)
        m_text += run.text;
    m_unwrapped = layOut(m_source.style, unlimited, {});
}

QList<QTextLayout::FormatRange> TextLayout::formats(
    const QString& shown, Cut cut, const QFont& font, const std::vector<NamedFace>& named) const
{
    QList<QTextLayout::FormatRange> ranges;
    const auto add = [&ranges](int start, int length) -> QTextCharFormat& {
        return ranges.emplace_back(QTextLayout::FormatRange{start, length, {}}).format;
    };

    const auto shownPosition = [cut](int position) {
        return position <= cut.start || cut.start == cut.end ? position
                                                             : cut.start + 1 + std::max(0, position - cut.end);
    };
    int end = 0;
    for (const TextRun& run : m_source.runs) {
        const int start = shownPosition(std::exchange(end, end + int(run.text.size())));
        if (run.color)
            add(start, shownPosition(end) - start).setForeground(run.color->resolved(m_source.theme));
        if (run.weight)
            add(start, shownPosition(end) - start).setFontWeight(int(*run.weight));
    }
    // A private character means nothing that we can know, and Inter draws its own tabular digits at some: the
    // character shows as the box of a face that does not have it.
    for (int index = 0; index < shown.size();) {
        const char32_t character = characterAt(shown, index);
        const int length = character > 0xFFFF ? 2 : 1;
        if (QChar::category(character) == QChar::Other_PrivateUse) {
            QTextCharFormat& format = add(index, length);
            format.setFontFamilies(QStringList{Brand::Fonts::monospaced});
            format.setFontStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
        }
        index += length;
    }

    // Named outright, since Qt may otherwise take an emoji from a font before the colour font that has it, or a
    // symbol from the faces of another text: Qt 6.4 keeps the faces that it falls back to by the text's own face
    // and their number alone, so a text whose faces differ gets those of one shaped before it. No Qt version is
    // known yet that tells them apart. Qt 6.4 also looks for a variation selector in a face of its own, which parts
    // a keycap into a plain digit and an empty frame: the named face alone shapes the whole character. No Qt version
    // is known yet that keeps the two together. Qt 6.4 sizes a colour emoji by the height of its bitmaps, smaller
    // and narrower than its font's own advance, which makes it seem to run into its neighbours, so it is asked for
    // larger; no Qt version is known yet that sizes it by its advance.
    const QString& emoji = font.families().constLast();
    for (const auto& [start, end, family] : named) {
        QTextCharFormat& format = add(start, end - start);
        format.setFontFamilies(QStringList{family});
        format.setFontStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
        if (family == emoji)
            format.setProperty(
                QTextFormat::FontPixelSize, std::max(1, qRound(font.pixelSize() * m_fonts->emojiScale())));
    }

    // A range with any format of its own is shaped on its own; a named face's character is shaped whole, as a
    // keycap's sign must be.
    for (int index = 0; index < shown.size(); ++index) {
        if (!within(named, index) && mustStandAlone(shown, index, m_source.style.monospaced))
            add(index, 1).setFontKerning(false);
    }
    return ranges;
}

std::shared_ptr<TextLayout::Lines> TextLayout::layOut(const TextStyle& style, double width, Cut cut) const
{
    QString shown = m_text;
    if (cut.start != cut.end)
        shown.replace(cut.start, cut.end - cut.start, ellipsis);
    for (QChar& character : shown) {
        if (character == '\n' || character == QChar::LineSeparator || character == QChar::ParagraphSeparator)
            character = style.lineLimit == 1 ? QChar::Space : QChar::LineSeparator;
        else if (character.category() == QChar::Other_Control)
            character = QChar::Space;
    }

    QFont font = fontFor(style, zoom);
    const FontResolver::Extents ownFace = m_fonts->extents(font);
    const QStringList families = m_fonts->families(font.family(), shown);
    font.setFamilies(families);
    const std::vector<NamedFace> named =
        style.monospaced ? std::vector<NamedFace>{} : namedFaces(shown, families, *m_fonts);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    // Our sentences run left to right, even those that begin with a name that does not.
    option.setTextDirection(Qt::LeftToRight);

    auto lines = std::make_shared<Lines>();
    lines->cut = cut;
    QTextLayout& layout = lines->layout;
    // On paper digits must stay digits, to be searched and copied.
    layout.setText(
        style.tabular && !style.monospaced && !m_source.forPaper ? withTabularDigits(shown, named, *m_fonts) : shown);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.setFormats(formats(shown, cut, font, named));
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::min(style.lineLimit == 1 ? unlimited : width * zoom, widestLine));
        lines->width = std::max(lines->width, std::ceil(line.naturalTextWidth() / zoom));
        if (style.lineLimit > 0 && layout.lineCount() > style.lineLimit)
            break;
    }
    layout.endLayout();

    // A line of the kit's own face keeps its height, which its capitals stand in the middle of, and so does one whose
    // glyphs of other faces fit in it. One where they reach beyond, an emoji's or a script's marks, grows as much
    // above as below, by as much as their ink needs in whole points: its baseline keeps its place in the middle of
    // the line, so that texts side by side in a row share it.
    const double spare = style.alignment == TextAlignment::leading ? 0
        : style.alignment == TextAlignment::center                 ? 0.5
                                                                   : 1;
    const TextStyle& kept = m_source.style;
    const double ownAbove = capBaseline(kept);
    const double ownBelow = lineHeight(kept) - ownAbove;
    const auto beyond = [](double extent, double own, double kitsFace) {
        return extent <= kitsFace + 0.01 ? 0 : std::max(0.0, std::ceil(extent / zoom - 0.01) - own);
    };
    double distance = 0;
    for (int number = 0; number < layout.lineCount(); ++number) {
        QTextLine line = layout.lineAt(number);
        const double top = std::round(distance);
        const auto [ascent, descent] = inkedExtents(line, ownFace, *m_fonts);
        const double grown =
            std::max(beyond(ascent, ownAbove, ownFace.ascent), beyond(descent, ownBelow, ownFace.descent));
        const double above = ownAbove + grown;
        const double below = ownBelow + grown;
        line.setPosition(
            {(lines->width * zoom - line.naturalTextWidth()) * spare, (top + above) * zoom - line.ascent()});
        lines->bands.push_back({top, above + below});
        distance += above + below + style.lineSpacing;
    }
    return lines;
}

bool TextLayout::fits(const Lines& lines, double width) const
{
    const int limit = m_source.style.lineLimit;
    return limit == 1 ? lines.width <= width : limit == 0 || lines.layout.lineCount() <= limit;
}

bool TextLayout::fitsUnwrapped(double width) const
{
    return m_unwrapped->width <= width + 0.01 && fits(*m_unwrapped, unlimited);
}

QSizeF TextLayout::size(double width)
{
    const TextStyle& style = m_source.style;
    const auto sizeOf = [&](const Lines& lines) {
        const int count = std::min(lines.layout.lineCount(), style.lineLimit > 0 ? style.lineLimit : INT_MAX);
        const Band last = bandAt(lines, count - 1);
        const double height = last.top + last.height;
        return QSizeF(fits(lines, width) ? std::min(lines.width, width) : std::min(m_unwrapped->width, width), height);
    };
    if (fitsUnwrapped(width) || style.lineLimit == 1 || width <= 0)
        return sizeOf(*m_unwrapped);

    const auto known = std::ranges::find(m_sizes, width, &std::pair<double, QSizeF>::first);
    if (known != m_sizes.end())
        return known->second;
    if (m_sizes.size() == 8)
        m_sizes.clear();
    return m_sizes.emplace_back(width, sizeOf(*layOut(style, width, {}))).second;
}

std::optional<TextLayout::Cut> TextLayout::nameRange() const
{
    int start = 0;
    for (const TextRun& run : m_source.runs) {
        const int end = start + int(run.text.size());
        if (run.isName) {
            const bool isolated =
                run.text.size() >= 2 && run.text.front() == QChar(0x2068) && run.text.back() == QChar(0x2069);
            return isolated ? Cut{start + 1, end - 1} : Cut{start, end};
        }
        start = end;
    }
    return std::nullopt;
}

std::shared_ptr<TextLayout::Lines> TextLayout::shortenedName(const TextStyle& style, double width) const
{
    const auto name = nameRange();
    if (!name || name->start == name->end)
        return nullptr;
    const std::vector<int> boundaries = characterBoundaries(m_text.sliced(name->start, name->end - name->start));
    const size_t count = boundaries.size() - 1;
    // A name that was cut before it came here ends in an ellipsis already; it keeps only its start, so that it shows
    // one ellipsis where its end was cut.
    const bool cutBefore = m_text[name->end - 1] == QChar(0x2026);
    const auto keeping = [&](size_t kept) {
        const size_t tail = cutBefore ? 0 : kept / 2;
        Cut cut{name->start + boundaries[kept - tail], name->start + boundaries[count - tail]};
        while (cut.start > name->start && m_text[cut.start - 1].isSpace())
            --cut.start;
        return layOut(style, width, cut);
    };
    auto lines = keeping(0);
    if (!fits(*lines, width))
        return nullptr;
    size_t fitting = 0;
    size_t tooMany = count;
    while (tooMany - fitting > 1) {
        const size_t kept = (fitting + tooMany) / 2;
        auto tried = keeping(kept);
        if (fits(*tried, width)) {
            fitting = kept;
            lines = std::move(tried);
        } else {
            tooMany = kept;
        }
    }
    return lines;
}

std::shared_ptr<TextLayout::Lines> TextLayout::shortened(double width) const
{
    TextStyle style = m_source.style;
    auto lines = style.lineLimit == 1 ? m_unwrapped : layOut(style, width, {});
    while (
        style.lineLimit == 1 && !fits(*lines, width) && style.size - 0.5 >= m_source.style.size * style.minimumScale) {
        style.size -= 0.5;
        lines = layOut(style, width, {});
    }
    if (fits(*lines, width))
        return lines;
    if (auto withShortName = shortenedName(style, width))
        return withShortName;

    const std::vector<int> boundaries = characterBoundaries(m_text);
    const size_t count = boundaries.size() - 1;
    const auto keeping = [&](size_t kept) {
        const size_t tail = style.truncation == Truncation::middle ? kept / 2 : 0;
        Cut cut{boundaries[kept - tail], boundaries[count - tail]};
        while (cut.start > 0 && m_text[cut.start - 1].isSpace())
            --cut.start;
        return layOut(style, width, cut);
    };
    size_t fitting = 0;
    size_t tooMany = size_t(std::min(double(count), style.lineLimit * width / 2 + 1));
    while (tooMany - fitting > 1) {
        const size_t kept = (fitting + tooMany) / 2;
        (fits(*keeping(kept), width) ? fitting : tooMany) = kept;
    }
    return keeping(fitting);
}

TextLayout::Lines& TextLayout::shown(double width)
{
    const auto known = std::ranges::find(m_shown, width, &std::pair<double, std::shared_ptr<Lines>>::first);
    if (known != m_shown.end()) {
        std::rotate(m_shown.begin(), known, known + 1);
        return *m_shown.front().second;
    }
    if (m_shown.size() == 4)
        m_shown.pop_back();
    m_shown.emplace(m_shown.begin(), width, fitsUnwrapped(width) ? m_unwrapped : shortened(width));
    return *m_shown.front().second;
}

void TextLayout::draw(QPainter& painter, QPointF origin, double width, const QColor& color, Selection selection)
{
    const Lines& lines = shown(width);
    if (width <= 0 || (m_source.style.lineLimit == 1 && lines.width > width + 1))
        return;
    QList<QTextLayout::FormatRange> highlights;
    if (const auto [start, end] = std::minmax(selection.anchor, selection.cursor); start != end)
        highlights.emplace_back(QTextLayout::FormatRange{start, end - start, {}})
            .format.setBackground(Brand::accent.opacity(0.3).resolved(m_source.theme));
    painter.save();
    painter.translate(origin);
    painter.scale(1 / zoom, 1 / zoom);
    painter.setPen(color);
    if (m_source.forPaper) {
        for (int number = 0; number < lines.layout.lineCount(); ++number)
            drawOnPaper(painter, lines.layout, lines.layout.lineAt(number), color);
    } else {
        lines.layout.draw(&painter, {}, highlights);
    }
    painter.restore();
}

QString TextLayout::shownText(double width)
{
    return shown(width).layout.text();
}

TextLayout::Band TextLayout::bandAt(const Lines& lines, int number) const
{
    if (lines.bands.empty())
        return {0, lineHeight(m_source.style)};
    return lines.bands[std::clamp(number, 0, int(lines.bands.size()) - 1)];
}

int TextLayout::positionAt(QPointF point, double width)
{
    const Lines& lines = shown(width);
    const auto below = std::ranges::upper_bound(lines.bands, point.y(), {}, &Band::top);
    const int number = int(std::distance(lines.bands.begin(), below)) - 1;
    return lines.layout.lineAt(std::clamp(number, 0, lines.layout.lineCount() - 1)).xToCursor(point.x() * zoom);
}

QRectF TextLayout::lineAt(int position, double width)
{
    const Lines& lines = shown(width);
    const Band band = bandAt(lines, lines.layout.lineForTextPosition(position).lineNumber());
    return {0, band.top, lines.width, band.height + m_source.style.lineSpacing};
}

TextLayout::Selection TextLayout::wordAt(QPointF point, double width)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, shown(width).layout.text());
    finder.setPosition(std::min(positionAt(point, width), all(width).cursor - 1));
    const int end = int(std::max<qsizetype>(0, finder.toNextBoundary()));
    return {int(std::max<qsizetype>(0, finder.toPreviousBoundary())), end};
}

TextLayout::Selection TextLayout::all(double width)
{
    return {0, int(shown(width).layout.text().size())};
}

QString TextLayout::selected(Selection selection, double width)
{
    const Cut cut = shown(width).cut;
    const auto inWholeText = [cut](int position) {
        return position <= cut.start || cut.start == cut.end ? position : position - cut.start - 1 + cut.end;
    };
    const auto [start, end] = std::minmax(selection.anchor, selection.cursor);
    return m_text.mid(inWholeText(start), inWholeText(end) - inWholeText(start));
}

} // namespace halvorin::kit
