#include "ui/kit/paper/PDFDocument.h"

#include "platform/Log.h"

#include <QGlyphRun>
#include <QLineF>
#include <QPageLayout>
#include <QRawFont>
#include <QTextBoundaryFinder>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace halvorin {

/// Qt's writer names a glyph once for its whole font, by the first of the first 65536 characters that the font draws
/// with it. Characters are looked up in their order, only as far as the lines drawn so far need: a glyph's name is
/// the first character found with it, once the characters up to one that the face draws with it are looked up.
class PDFDocument::Face {
public:
    Face(const QRawFont& font, bool hasFace)
        : cannotPrint(PDFDocument::cannotPrint(font))
        , m_font(font)
        , m_hasFace(hasFace)
    {
    }

    const bool cannotPrint;

    /// Whether Qt draws the character with that glyph of this face, when the face draws it alone.
    bool draws(char16_t character, quint32 glyph)
    {
        if (!m_hasFace)
            return false;
        lookUpTo(character + 1);
        return m_glyphs[character] == glyph;
    }

    /// The character by which a PDF names a glyph, 0 for none. `drawnFor` is a character that the face may draw with
    /// it, so that those after it need no looking up when it does.
    char16_t name(quint32 glyph, char16_t drawnFor)
    {
        if (!m_hasFace)
            return 0;
        if (!known(glyph))
            lookUpTo(drawnFor + 1);
        if (!known(glyph))
            lookUpTo(characters);
        return known(glyph);
    }

private:
    static constexpr int characters = 0x10000;

    char16_t known(quint32 glyph) const { return glyph < m_names.size() ? m_names[glyph] : 0; }

    void lookUpTo(int end)
    {
        constexpr int step = 0x400;
        const int from = int(m_glyphs.size());
        if (end <= from)
            return;
        end = std::min(characters, (end + step - 1) / step * step);
        std::vector<QChar> asked(end - from);
        for (int code = from; code < end; ++code)
            asked[code - from] = QChar::isSurrogate(char32_t(code)) ? QChar() : QChar(char16_t(code));
        m_glyphs.resize(end);
        int found = end - from;
        m_font.glyphIndexesForChars(asked.data(), end - from, m_glyphs.data() + from, &found);
        for (int code = std::max(from, 1); code < end; ++code) {
            const quint32 glyph = m_glyphs[code];
            if (asked[code - from].isNull() || glyph == 0)
                continue;
            if (m_names.size() <= glyph)
                m_names.resize(size_t(glyph) + 1);
            if (m_names[glyph] == 0)
                m_names[glyph] = char16_t(code);
        }
    }

    const QRawFont m_font;
    const bool m_hasFace;
    /// The glyph of each character looked up, from the first.
    std::vector<quint32> m_glyphs;
    /// By glyph: the first character looked up that the face draws with it.
    std::vector<char16_t> m_names;
};

namespace {

/// The ranges of a line's user-perceived characters, in the order of the text.
std::vector<std::pair<int, int>> userCharacters(const QTextLine& line, const QString& text)
{
    std::vector<std::pair<int, int>> ranges;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(line.textStart());
    const int lineEnd = line.textStart() + line.textLength();
    for (int start = line.textStart(); start < lineEnd;)
        start = ranges.emplace_back(start, std::min(lineEnd, int(finder.toNextBoundary()))).second;
    return ranges;
}

bool isDirectionControl(QChar character)
{
    const char16_t code = character.unicode();
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E)
        || (code >= 0x2066 && code <= 0x2069);
}

/// The characters of some text that a reader should give back: the direction controls around a name only order what
/// is drawn.
QString readable(QString written)
{
    written.removeIf(isDirectionControl);
    return written;
}

bool isRightToLeft(QChar character)
{
    return character.direction() == QChar::DirR || character.direction() == QChar::DirAL;
}

/// What tells fonts apart; empty for a raw font with no face, as the one by which Qt draws a box for a character
/// that no font has. Qt 6.4 fails on asking such a font for its family, which it does not have; no later version is
/// known to answer.
QString fontKey(const QRawFont& font)
{
    if (!font.isValid() || font.fontTable("head").isEmpty())
        return {};
    return font.familyName() + '\n' + font.styleName();
}

/// A glyph of a line, where it stands.
struct Glyph {
    PDFDocument::Face* face = nullptr;
    quint32 index = 0;
    QPointF position;
    double advance = 0;

    /// The same glyph in the same place, which shaping gives to each of the characters that it joins.
    bool sameAs(const Glyph& other) const
    {
        return face == other.face && index == other.index && qRound(position.x()) == qRound(other.position.x())
            && qRound(position.y()) == qRound(other.position.y());
    }
};

/// The glyphs that stand for some characters of a line, and where they stand.
struct Cluster {
    int start = 0;
    int end = 0;
    /// Each once, in the order of the runs.
    std::vector<Glyph> glyphs;
    double left = std::numeric_limits<double>::max();
    double right = -std::numeric_limits<double>::max();

    bool drawn() const { return left <= right; }

    void add(const Glyph& glyph)
    {
        if (std::ranges::none_of(glyphs, [&](const Glyph& each) { return each.sameAs(glyph); }))
            glyphs.push_back(glyph);
        left = std::min(left, glyph.position.x());
        right = std::max(right, glyph.position.x() + glyph.advance);
    }

    bool shares(const Cluster& other) const
    {
        return std::ranges::any_of(glyphs, [&](const Glyph& glyph) {
            return std::ranges::any_of(other.glyphs, [&](const Glyph& each) { return each.sameAs(glyph); });
        });
    }

    void take(const Cluster& next)
    {
        end = next.end;
        for (const Glyph& glyph : next.glyphs)
            add(glyph);
    }

    /// Whether a PDF would not name it by its own characters: the glyph that a font draws for several characters,
    /// the glyphs that shaping makes of several, characters beyond the first 65536, and characters that are not
    /// drawn at all. `text` is the text of the line's layout.
    bool misnamed(const QString& text) const;
};

/// The glyphs of a line, in the order of its runs.
template <typename Faces>
std::vector<Glyph> glyphsOf(const QList<QGlyphRun>& runs, Faces& faceOf)
{
    std::vector<Glyph> glyphs;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        PDFDocument::Face& face = faceOf(font);
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes);
        for (qsizetype index = 0; index < indexes.size(); ++index)
            glyphs.push_back({&face, indexes[index], positions[index], advances.value(index).x()});
    }
    return glyphs;
}

/// What a reader makes of the characters by which a PDF names glyphs. A joined form of a letter, which shaping
/// chose, reads as the letter; any other compatibility character, such as a radical that a font draws with the
/// glyph of an ideograph, is another character.
QString read(const QString& named)
{
    QString letters;
    for (const QChar character : named) {
        const QChar::Decomposition tag = character.decompositionTag();
        const bool joined =
            tag == QChar::Initial || tag == QChar::Medial || tag == QChar::Final || tag == QChar::Isolated;
        letters += joined ? character.decomposition() : QString(character);
    }
    return letters.normalized(QString::NormalizationForm_C);
}

bool Cluster::misnamed(const QString& text) const
{
    const QString written = readable(text.mid(start, end - start));
    // Readers see a space in the gap that it leaves, whatever the font calls its glyph.
    if (written.trimmed().isEmpty())
        return false;
    if (glyphs.empty())
        return true;
    char16_t highest = 0;
    for (int position = start; position < end; ++position)
        highest = text[position].isSurrogate() ? highest : std::max(highest, text[position].unicode());
    QString named;
    for (const Glyph& glyph : glyphs) {
        if (const char16_t name = glyph.face->name(glyph.index, highest))
            named += QChar(name);
    }
    return read(named) != written.normalized(QString::NormalizationForm_C);
}

/// The glyphs of each of a line's user-perceived characters, found by walking the line's glyphs once, where the line
/// draws each character with one glyph, its face's own for it: then no glyph stands for several characters. The
/// direction controls, which shaping hides, may be drawn with any glyph. Nothing where the line draws otherwise.
std::optional<std::vector<std::vector<Glyph>>> walked(
    const QString& text, const std::vector<std::pair<int, int>>& ranges, const std::vector<Glyph>& glyphs)
{
    std::vector<std::vector<Glyph>> all;
    size_t next = 0;
    for (const auto& [start, end] : ranges) {
        std::vector<Glyph>& own = all.emplace_back();
        for (int position = start; position < end; ++position) {
            const QChar character = text[position];
            if (character.isSurrogate() || next == glyphs.size())
                return std::nullopt;
            const Glyph& glyph = glyphs[next++];
            if (!isDirectionControl(character) && !glyph.face->draws(character.unicode(), glyph.index))
                return std::nullopt;
            own.push_back(glyph);
        }
    }
    if (next != glyphs.size())
        return std::nullopt;
    return all;
}

/// The clusters of a line in the order of the text. `runs` are the line's glyph runs.
template <typename Faces>
std::vector<Cluster> clusters(const QTextLine& line, const QString& text, const QList<QGlyphRun>& runs, Faces& faceOf)
{
    const std::vector<std::pair<int, int>> ranges = userCharacters(line, text);
    const auto glyphs = walked(text, ranges, glyphsOf(runs, faceOf));
    std::vector<Cluster> all;
    for (size_t index = 0; index < ranges.size(); ++index) {
        const auto [start, end] = ranges[index];
        Cluster next{start, end};
        // Otherwise Qt says which glyphs draw the characters.
        for (const Glyph& glyph : glyphs ? (*glyphs)[index] : glyphsOf(line.glyphRuns(start, end - start), faceOf))
            next.add(glyph);
        // Shaping may join characters that are not one to the reader, as a conjunct of Devanagari.
        if (!all.empty() && all.back().shares(next))
            all.back().take(next);
        else
            all.push_back(std::move(next));
    }
    return all;
}

/// Pieces of a cluster that share its room evenly: at most `UnseenText::charactersPerGlyph` units each, and a character
/// beyond the first 65536 on its own.
QStringList codeSized(const QString& text)
{
    QStringList pieces;
    for (qsizetype first = 0; first < text.size();) {
        qsizetype last = first + 1;
        if (text[first].isHighSurrogate()) {
            last += last < text.size() && text[last].isLowSurrogate();
        } else {
            while (last < text.size() && last - first < UnseenText::charactersPerGlyph && !text[last].isHighSurrogate())
                ++last;
        }
        pieces.append(text.mid(first, last - first));
        first = last;
    }
    return pieces;
}

bool hasSurrogates(const QString& text)
{
    return std::ranges::any_of(text, [](QChar character) { return character.isSurrogate(); });
}

} // namespace

PDFDocument::PDFDocument(QSizeF pageSize, Log& log)
    : m_pageSize(pageSize)
    , m_log(log)
    , m_writer(&m_buffer, *this)
    , m_place(int(UnseenText::placePattern.size()) * 8, 1, QImage::Format_Mono)
{
    m_place.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    std::copy(UnseenText::placePattern.begin(), UnseenText::placePattern.end(), m_place.scanLine(0));
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setResolution(72);
    m_writer.setPageLayout(
        {QPageSize(pageSize, QPageSize::Point, {}, QPageSize::ExactMatch), QPageLayout::Portrait, {}});
    m_painter.begin(&m_writer);
}

bool PDFDocument::newPage()
{
    m_pages.emplace_back();
    return m_writer.newPage();
}

std::optional<QByteArray> PDFDocument::finish()
{
    if (!m_painter.isActive() || !m_painter.end())
        return std::nullopt;
    QString failure;
    std::optional<QByteArray> document = UnseenText::laid(m_buffer.data(), m_pages, failure);
    if (!failure.isEmpty())
        m_log.failure(Log::Category::app, "Laying the unseen text over the PDF's pages", failure);
    m_lacksText = !document;
    return document ? std::move(document) : m_buffer.data();
}

PDFDocument* PDFDocument::of(const QPainter& painter)
{
    auto* writer = dynamic_cast<Writer*>(painter.device());
    return writer && writer->document.m_painter.isActive() ? &writer->document : nullptr;
}

bool PDFDocument::cannotPrint(const QRawFont& font)
{
    // The colour font's index of images, small beside the images themselves.
    return !font.fontTable("CBLC").isEmpty() || !font.fontTable("sbix").isEmpty();
}

PDFDocument::~PDFDocument() = default;

PDFDocument::Face& PDFDocument::face(const QRawFont& font)
{
    if (Face* known = m_fonts.value(font))
        return *known;
    const QString key = fontKey(font);
    std::unique_ptr<Face>& face = m_faces[key];
    if (!face)
        face = std::make_unique<Face>(font, !key.isEmpty());
    m_fonts.insert(font, face.get());
    return *face;
}

bool PDFDocument::misnames(const QTextLine& line, const QString& text, const QList<QGlyphRun>& runs)
{
    if (std::ranges::any_of(runs, [this](const QGlyphRun& run) { return face(run.rawFont()).cannotPrint; }))
        return true;
    // Readers give a mark with the letter that it stands nearest to on the page, which may be another than its own,
    // and pdftotext gives a line of both directions in the order of the page.
    const QString written = text.mid(line.textStart(), line.textLength());
    if (std::ranges::any_of(written, [](QChar character) { return character.isMark() || isRightToLeft(character); }))
        return true;
    const auto faceOf = [this](const QRawFont& font) -> Face& { return face(font); };
    return std::ranges::any_of(
        clusters(line, text, runs, faceOf), [&](const Cluster& cluster) { return cluster.misnamed(text); });
}

void PDFDocument::addText(const QTextLine& line, const QString& layoutText, double size)
{
    // The line's clusters as they stand on the page from left to right.
    struct Placed {
        double left = 0;
        double right = 0;
        QString text;
        /// Of the first character that has one: DirL, DirR, or DirON for none.
        QChar::Direction direction = QChar::DirON;
        int start = 0;
        /// Where it comes from left to right: a character that is not drawn comes after the one before it.
        double order = 0;
    };
    const auto faceOf = [this](const QRawFont& font) -> Face& { return face(font); };
    std::vector<Placed> placed;
    double lastRight = line.x();
    for (const Cluster& cluster : clusters(line, layoutText, line.glyphRuns(), faceOf)) {
        const QString written = readable(layoutText.mid(cluster.start, cluster.end - cluster.start));
        if (written.isEmpty())
            continue;
        // A character that is not drawn, as the object replacement character, has the room of none.
        const double left = cluster.drawn() ? cluster.left : lastRight;
        const double right = cluster.drawn() ? cluster.right : lastRight;
        const auto strong = std::ranges::find_if(
            written, [](QChar character) { return character.direction() == QChar::DirL || isRightToLeft(character); });
        const QChar::Direction direction = strong == written.end() ? QChar::DirON
            : isRightToLeft(*strong)                               ? QChar::DirR
                                                                   : QChar::DirL;
        placed.push_back({left, right, written, direction, cluster.start,
            cluster.drawn() || placed.empty() ? left : placed.back().order});
        lastRight = right;
    }
    // Right-to-left characters that share a glyph, as a ligature, stand on the page in the other order.
    std::ranges::stable_sort(placed, {}, [](const Placed& each) {
        return std::pair(each.order, each.direction == QChar::DirR ? -each.start : each.start);
    });

    // Text from left to right is set as it stands. mupdf's reader gives the characters of a page in the order in
    // which it sets them, and Poppler's and pdf.js turn a run of right-to-left characters that stand apart, so such
    // a run is set in the order of the text, each character on its own, from right to left.
    struct Start {
        double x = 0;
        double end = 0;
        QString text;
        bool leftToRight = true;
        /// Whether it starts a word: it holds no nonspacing mark.
        bool first = false;
    };
    std::vector<Start> starts;
    // Whether some characters are too many to share the room of one glyph.
    bool split = false;
    const auto addSpace = [&](const Placed& space, bool leftToRight) {
        if (!starts.empty() && starts.back().text != " ")
            starts.push_back({space.left, space.right, " ", leftToRight});
    };
    for (size_t index = 0; index < placed.size();) {
        const Placed& each = placed[index];
        if (each.direction == QChar::DirR) {
            size_t end = index + 1;
            for (size_t next = index + 1; next < placed.size() && placed[next].direction != QChar::DirL; ++next)
                end = placed[next].direction == QChar::DirR ? next + 1 : end;
            std::vector<Placed> run(placed.begin() + qsizetype(index), placed.begin() + qsizetype(end));
            std::ranges::sort(run, {}, &Placed::start);
            // pdf.js gives each of these characters on its own, and a space between two only where the second
            // stands just after the first, so the first character of each later word does.
            std::optional<double> lastEnd;
            bool spaced = false;
            for (const Placed& character : run) {
                if (character.text.trimmed().isEmpty()) {
                    addSpace(character, false);
                    spaced = lastEnd.has_value();
                    continue;
                }
                const QList<uint> points = character.text.toUcs4();
                const double width = (character.right - character.left) / double(points.size());
                for (qsizetype point = 0; point < points.size(); ++point) {
                    const QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&points[point]), 1);
                    double right = character.right - width * double(point);
                    if (std::exchange(spaced, false))
                        right = *lastEnd + 0.06 * size + width;
                    starts.push_back({right - width, right, text, false});
                    if (!text.front().isMark())
                        lastEnd = right;
                }
            }
            index = end;
            continue;
        }
        ++index;
        // A space is given as one, which readers take for the end of a word whatever the gap around it.
        if (each.text.trimmed().isEmpty()) {
            addSpace(each, true);
            continue;
        }
        // A character that is not drawn takes half the room of the space before it, where readers find it.
        Start* last = starts.empty() ? nullptr : &starts.back();
        double left = each.left == each.right && last && last->text == " " ? (last->x + each.left) / 2 : each.left;
        QString text = each.text;
        bool startsWord = !last || last->text == " ";
        // pdf.js takes a nonspacing mark for a mark on the glyph before, even on another line or across a space,
        // so the characters of a word before its first mark are a piece of their own.
        if (!last || last->text == " " || last->first) {
            const auto mark = std::ranges::find_if(
                text, [](QChar character) { return character.category() == QChar::Mark_NonSpacing; });
            const qsizetype before = mark - text.begin();
            if (before < text.size() && (before > 0 || (last && last->first))) {
                const double right = left + (each.right - left) * double(before) / double(text.size());
                if (last && last->first && last->text.size() + before <= UnseenText::charactersPerGlyph
                    && !hasSurrogates(text)) {
                    last->text += text.left(before);
                    last->end = right;
                } else if (before > 0) {
                    starts.push_back({left, right, text.left(before), true, true});
                }
                text.remove(0, before);
                left = right;
                last = nullptr;
                startsWord = false;
            }
        }
        if (last && last->text != " " && last->leftToRight
            && last->text.size() + text.size() <= UnseenText::charactersPerGlyph && !hasSurrogates(last->text)
            && !hasSurrogates(text)) {
            last->text += text;
            last->end = each.right;
            continue;
        }
        const QStringList pieces = codeSized(text);
        split = split || pieces.size() > 1;
        const double width = (each.right - left) / double(pieces.size());
        for (qsizetype piece = 0; piece < pieces.size(); ++piece) {
            starts.push_back({left + width * double(piece), left + width * double(piece + 1), pieces[piece], true,
                startsWord && piece == 0});
        }
    }
    if (!starts.empty() && starts.back().text == " ")
        starts.pop_back();
    if (starts.empty())
        return;
    // Text from left to right runs on without gaps, which readers could take for spaces.
    for (size_t index = 0; index + 1 < starts.size(); ++index) {
        if (starts[index].leftToRight && starts[index + 1].leftToRight)
            starts[index].end = starts[index + 1].x;
    }

    const QTransform transform = m_painter.combinedTransform();
    const double baseline = line.y() + line.ascent();
    const auto onPage = [&](double x) { return transform.map(QPointF(x, baseline)); };
    UnseenText::Line text{.y = m_pageSize.height() - onPage(starts.front().x).y(),
        .size = QLineF(transform.map(QPointF()), transform.map(QPointF(0, size))).length()};
    for (const Start& start : starts) {
        const QPointF from = onPage(start.x);
        text.pieces.push_back({start.text, from.x(), QLineF(from, onPage(start.end)).length()});
    }
    // pdftotext takes characters that stand closer than a tenth of an em for glyphs drawn twice, and gives a line that
    // holds text from right to left as if its characters stood in the order of the page, turning each run of them,
    // with any spaces after it, back. So it reads that order instead, with a left-to-right mark where such a run
    // ends, and a right-to-left one where it starts with a mark, which would fall out of it.
    if (split || std::ranges::any_of(placed, [](const Placed& each) { return each.direction == QChar::DirR; })) {
        for (size_t index = 0; index < placed.size(); ++index) {
            const Placed& each = placed[index];
            if (each.direction != QChar::DirR) {
                text.actualText += each.text;
                continue;
            }
            const QList<uint> points = each.text.toUcs4();
            const QString turned =
                QString::fromUcs4(std::vector<char32_t>(points.rbegin(), points.rend()).data(), points.size());
            const auto strong = [&](auto from, auto to) {
                const auto found =
                    std::find_if(from, to, [](const Placed& other) { return other.direction != QChar::DirON; });
                return found == to ? QChar::DirON : found->direction;
            };
            if (strong(placed.rbegin() + qsizetype(placed.size() - index), placed.rend()) != QChar::DirR
                && turned.front().isMark())
                text.actualText += QChar(0x200F);
            text.actualText += turned;
            if (strong(placed.begin() + qsizetype(index) + 1, placed.end()) != QChar::DirR)
                text.actualText += QChar(0x200E);
        }
        text.actualText = text.actualText.simplified();
    }
    m_pages.back().push_back(std::move(text));
    // A place that nothing shows, which the finished document replaces with the text.
    m_painter.drawImage(QRectF(QPointF(starts.front().x, baseline), QSizeF(0.01, 0.01)), m_place);
}

} // namespace halvorin
