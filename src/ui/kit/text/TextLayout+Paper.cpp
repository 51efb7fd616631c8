#include "ui/kit/paper/PDFDocument.h"
#include "ui/kit/text/TextLayout.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <limits>

namespace halvorin::kit {

namespace {

/// Pixels to a point of an emoji's image, as for print.
constexpr double imageResolution = 300.0 / 72;

/// Draws each glyph of a run as the image that its font has for it, at a resolution for print.
void drawImages(QPainter& painter, const QGlyphRun& run)
{
    QRawFont font = run.rawFont();
    const double size = font.pixelSize();
    const double scale = imageResolution * QLineF(painter.combinedTransform().map(QLineF(0, 0, 0, 1))).length();
    font.setPixelSize(size * scale);
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype index = 0; index < indexes.size(); ++index) {
        const QRectF box = font.boundingRect(indexes[index]);
        if (box.isEmpty())
            continue;
        QImage image(box.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QGlyphRun one;
        one.setRawFont(font);
        one.setGlyphIndexes({indexes[index]});
        one.setPositions({-box.topLeft()});
        QPainter(&image).drawGlyphRun({}, one);
        painter.drawImage(QRectF(positions[index] + box.topLeft() / scale, QSizeF(image.size()) / scale), image);
    }
}

/// Draws a run of glyphs with the painter's origin on its first glyph. Qt's PDF writer starts each run at the origin
/// and moves from there to the run's first glyph; readers such as pypdf take a move down by as much as the font is
/// tall for a new line, and one back to where the line starts for a gap, so that a line of several fonts would read
/// as a line a run. From its first glyph, each run follows on from the one before on the line's baseline, as other
/// writers set their runs. The painter is moved back rather than restored, which would have the writer repeat the
/// whole state for each run.
void drawFromItsStart(QPainter& painter, const QGlyphRun& run)
{
    const QPointF start = run.positions().value(0);
    painter.translate(start);
    painter.drawGlyphRun(-start, run);
    painter.translate(-start);
}

/// The parts of a line, each of one colour.
std::vector<std::pair<std::pair<int, int>, QColor>> colouredParts(
    const QTextLayout& layout, const QTextLine& line, const QColor& color)
{
    const int start = line.textStart();
    std::vector<QColor> colors(line.textLength(), color);
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        if (!range.format.hasProperty(QTextFormat::ForegroundBrush))
            continue;
        for (int position = std::max(start, range.start);
             position < std::min(start + line.textLength(), range.start + range.length); ++position)
            colors[position - start] = range.format.foreground().color();
    }
    std::vector<std::pair<std::pair<int, int>, QColor>> parts;
    for (int index = 0; index < int(colors.size()); ++index) {
        if (!parts.empty() && parts.back().second == colors[index])
            parts.back().first.second = start + index + 1;
        else
            parts.push_back({{start + index, start + index + 1}, colors[index]});
    }
    return parts;
}

} // namespace

void TextLayout::drawOnPaper(QPainter& painter, const QTextLayout& layout, const QTextLine& line, const QColor& color)
{
    const QList<QGlyphRun> runs = line.glyphRuns();
    PDFDocument* document = PDFDocument::of(painter);
    // Readers of a PDF take the text of a line from the glyphs that Qt's writer names, or else from the unseen text.
    // A document misnames every line that it cannot print.
    const bool unseen = document && document->misnames(line, layout.text(), runs);
    if (!document
        && std::ranges::none_of(runs, [](const QGlyphRun& run) { return PDFDocument::cannotPrint(run.rawFont()); }))
        return line.draw(&painter, {});

    double left = std::numeric_limits<double>::max();
    double right = -std::numeric_limits<double>::max();
    for (const auto& [part, partColor] : colouredParts(layout, line, color)) {
        for (const QGlyphRun& run : line.glyphRuns(part.first, part.second - part.first)) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(indexes);
            for (qsizetype index = 0; index < positions.size(); ++index) {
                left = std::min(left, positions[index].x());
                right = std::max(right, positions[index].x() + advances.value(index).x());
            }
            if (PDFDocument::cannotPrint(run.rawFont())) {
                drawImages(painter, run);
            } else if (!unseen) {
                painter.setPen(partColor);
                drawFromItsStart(painter, run);
            } else {
                QPainterPath outlines;
                for (qsizetype index = 0; index < indexes.size(); ++index)
                    outlines.addPath(run.rawFont().pathForGlyph(indexes[index]).translated(positions[index]));
                painter.fillPath(outlines, partColor);
            }
        }
    }
    if (!unseen || left > right)
        return;
    // The text's own size, which readers need to see the unseen text as part of its line: a fallback font's may
    // differ.
    document->addText(line, layout.text(), layout.font().pixelSize());
}

} // namespace halvorin::kit
