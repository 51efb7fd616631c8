#include "ui/kit/PDFDocument.h"
#include "ui/kit/TextLayout.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <limits>

namespace halvorin::kit {

namespace {

QString fontKey(const QRawFont& font)
{
    return font.familyName() + '\n' + font.styleName();
}

/// The character by which a PDF names each glyph of a font: the first of the first 65536 characters that the font
/// draws with it, since the document names a glyph once for the whole font. 0 for a glyph that none of them has.
const std::vector<char16_t>& pdfNames(const QRawFont& font)
{
    static QHash<QString, std::vector<char16_t>> known;
    const QString key = fontKey(font);
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    constexpr int count = 0x10000;
    std::vector<QChar> characters(count);
    for (int code = 0; code < count; ++code)
        characters[code] = QChar::isSurrogate(char32_t(code)) ? QChar() : QChar(char16_t(code));
    std::vector<quint32> glyphs(count);
    int found = count;
    font.glyphIndexesForChars(characters.data(), count, glyphs.data(), &found);
    std::vector<char16_t> names;
    for (int code = count - 1; code > 0; --code) {
        if (!characters[code].isNull() && glyphs[code] != 0) {
            names.resize(std::max(names.size(), size_t(glyphs[code]) + 1));
            names[glyphs[code]] = char16_t(code);
        }
    }
    return *known.insert(key, std::move(names));
}

/// The characters of a cluster that a reader should give back: the direction controls around a name only order
/// what is drawn.
QString readable(QString written)
{
    static const QRegularExpression controls(
        QStringLiteral("[\\x{061C}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return written.remove(controls);
}

/// The glyphs that stand for some characters of a line, with what a PDF would call them.
struct Cluster {
    int start = 0;
    int end = 0;
    QSet<QString> glyphs;
    QString named;
    bool misnamed = false;

    void add(const QTextLine& line, int from, int to)
    {
        end = to;
        for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
            const std::vector<char16_t>& names = pdfNames(run.rawFont());
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype index = 0; index < indexes.size(); ++index) {
                const quint32 glyph = indexes[index];
                if (!glyphs.contains(key(run, glyph, positions[index])) && glyph < names.size() && names[glyph] != 0)
                    named += QChar(names[glyph]);
                glyphs.insert(key(run, glyph, positions[index]));
            }
        }
    }

    static QString key(const QGlyphRun& run, quint32 glyph, QPointF position)
    {
        return fontKey(run.rawFont()) + '\n' + QString::number(glyph) + '\n' + QString::number(qRound(position.x()))
            + '\n' + QString::number(qRound(position.y()));
    }
};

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

/// The clusters of a line, each marked when a PDF would not name it by its own characters: the glyph that a font
/// draws for several characters, the glyphs that shaping makes of several, and characters beyond the first 65536.
std::vector<Cluster> clusters(const QTextLine& line, const QString& text)
{
    std::vector<Cluster> all;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(line.textStart());
    const int lineEnd = line.textStart() + line.textLength();
    for (int start = line.textStart(); start < lineEnd;) {
        const int end = std::min(lineEnd, int(finder.toNextBoundary()));
        Cluster next{start, start};
        next.add(line, start, end);
        // Shaping may join characters that are not one to the reader, as a conjunct of Devanagari.
        if (!all.empty() && all.back().glyphs.intersects(next.glyphs))
            all.back().add(line, start, end);
        else
            all.push_back(std::move(next));
        start = end;
    }
    for (Cluster& cluster : all) {
        const QString written = readable(text.mid(cluster.start, cluster.end - cluster.start));
        // Readers see a space in the gap that it leaves, whatever the font calls its glyph.
        cluster.misnamed = !cluster.glyphs.isEmpty() && !written.trimmed().isEmpty()
            && read(cluster.named) != written.normalized(QString::NormalizationForm_C);
    }
    return all;
}

} // namespace

void TextLayout::drawOnPaper(QPainter& painter, const QTextLayout& layout, const QTextLine& line, const QColor& color)
{
    const std::vector<Cluster> all = clusters(line, layout.text());
    if (std::ranges::none_of(all, &Cluster::misnamed))
        return line.draw(&painter, {});

    QHash<QString, const Cluster*> clusterOf;
    for (const Cluster& cluster : all) {
        for (const QString& glyph : cluster.glyphs)
            clusterOf.insert(glyph, &cluster);
    }
    // A run has one format, and so one colour.
    const auto colorOf = [&](const Cluster* cluster) {
        QColor found = color;
        for (const QTextLayout::FormatRange& range : layout.formats()) {
            if (cluster && cluster->start >= range.start && cluster->start < range.start + range.length
                && range.format.hasProperty(QTextFormat::ForegroundBrush))
                found = range.format.foreground().color();
        }
        return found;
    };
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> kept;
        QList<QPointF> keptPositions;
        QPainterPath outlines;
        const Cluster* first = nullptr;
        for (qsizetype index = 0; index < indexes.size(); ++index) {
            const Cluster* cluster = clusterOf.value(Cluster::key(run, indexes[index], positions[index]));
            first = first ? first : cluster;
            if (cluster && cluster->misnamed) {
                outlines.addPath(run.rawFont().pathForGlyph(indexes[index]).translated(positions[index]));
            } else {
                kept.append(indexes[index]);
                keptPositions.append(positions[index]);
            }
        }
        painter.save();
        painter.setPen(colorOf(first));
        if (!kept.isEmpty()) {
            QGlyphRun rest = run;
            rest.setGlyphIndexes(kept);
            rest.setPositions(keptPositions);
            painter.drawGlyphRun({}, rest);
        }
        painter.fillPath(outlines, colorOf(first));
        painter.restore();
    }

    // A glyph reaches as far as its advance, or to the next glyph where shaping drew it narrower, as a variation
    // selector that takes no room.
    std::vector<std::pair<double, const Cluster*>> starts;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype index = 0; index < indexes.size(); ++index)
            starts.emplace_back(
                positions[index].x(), clusterOf.value(Cluster::key(run, indexes[index], positions[index])));
    }
    const double baseline = line.y() + line.ascent();
    // The text's own size, which readers need to see the unseen text as part of its line: a fallback font's may
    // differ.
    const double size = layout.font().pixelSize();
    for (const Cluster& cluster : all) {
        if (!cluster.misnamed)
            continue;
        double left = std::numeric_limits<double>::max();
        double right = -std::numeric_limits<double>::max();
        for (const QGlyphRun& run : line.glyphRuns(cluster.start, cluster.end - cluster.start)) {
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
            for (qsizetype index = 0; index < positions.size(); ++index) {
                const double x = positions[index].x();
                double reach = x + advances[index].x();
                for (const auto& [start, other] : starts) {
                    if (other != &cluster && start >= x)
                        reach = std::min(reach, start);
                }
                left = std::min(left, x);
                right = std::max(right, reach);
            }
        }
        PDFDocument::addText(painter, readable(layout.text().mid(cluster.start, cluster.end - cluster.start)),
            {left, baseline}, {right, baseline}, size);
    }
}

} // namespace halvorin::kit
