#pragma once

#include "ui/kit/style/FontResolver.h"
#include "ui/kit/text/Text.h"

#include <QFont>
#include <QTextLayout>

namespace halvorin::kit {

/// The font of a style, with its size rounded to whole pixels after being multiplied by `magnification`.
QFont fontFor(const TextStyle& style, double magnification = 1);
/// The height of a line in the kit's own face. A line that other faces draw is as tall as they need.
double lineHeight(const TextStyle& style);

/// Shapes, wraps, shortens and draws one text. A width is the room that the text is offered. Each line is
/// `lineHeight` tall, with the kit's baseline, unless glyphs of other faces reach beyond it with their ink, as marks
/// above and below their letters do: then it grows until they fit, as much above its baseline as below, so that texts
/// side by side share a baseline.
class TextLayout {
public:
    struct Source {
        std::vector<TextRun> runs;
        TextStyle style;
        Theme theme;
        bool forPaper = false;

        bool operator==(const Source&) const = default;
    };

    /// Positions in the text as it is shown.
    struct Selection {
        int anchor = 0;
        int cursor = 0;
    };

    /// `fonts` must outlive the layout.
    TextLayout(FontResolver& fonts, Source source);

    /// A layout of `source` that other texts of the same source may share: a text shown again, as when a section
    /// comes back or rows come back into a list as its filter is typed and erased, is not shaped again. `fonts` keeps
    /// the latest of them.
    static std::shared_ptr<TextLayout> shared(FontResolver& fonts, Source source);

    const Source& source() const { return m_source; }
    const QString& text() const { return m_text; }

    QSizeF size(double width);
    /// The text as it is drawn in `width`, with an ellipsis where it is shortened.
    QString shownText(double width);
    void draw(QPainter& painter, QPointF origin, double width, const QColor& color, Selection selection);

    int positionAt(QPointF point, double width);
    /// The line that holds the character at `position`, from the top of the text.
    QRectF lineAt(int position, double width);
    Selection wordAt(QPointF point, double width);
    Selection all(double width);
    /// The selected part of the whole text: a selected ellipsis stands for all that it replaces.
    QString selected(Selection selection, double width);

private:
    /// A range of the text that an ellipsis replaces.
    struct Cut {
        int start = 0;
        int end = 0;
    };

    /// Where a line lies, from the top of the text.
    struct Band {
        double top = 0;
        double height = 0;
    };

    /// Whole user-perceived characters that one face draws, without falling back to another.
    struct NamedFace {
        int start = 0;
        int end = 0;
        QString family;
    };

    struct Lines {
        QTextLayout layout;
        Cut cut;
        double width = 0;
        std::vector<Band> bands;
    };

    /// Draws a line for paper, with emoji as the colour font's images. In a PDF whose readers would not give back
    /// the line's own characters, the line is drawn as outlines, and its text is given to the document.
    static void drawOnPaper(QPainter& painter, const QTextLayout& layout, const QTextLine& line, const QColor& color);

    /// The characters of `text` whose face is named outright, in order: emoji, and symbols that the kit's face
    /// lacks, which Qt would otherwise take from whichever face it has at hand.
    static std::vector<NamedFace> namedFaces(const QString& text, const QStringList& families, FontResolver& fonts);

    std::shared_ptr<Lines> layOut(const TextStyle& style, double width, Cut cut) const;
    QList<QTextLayout::FormatRange> formats(
        const QString& shown, Cut cut, const QFont& font, const std::vector<NamedFace>& named) const;
    bool fits(const Lines& lines, double width) const;
    bool fitsUnwrapped(double width) const;
    /// Where the name run's characters are, inside the isolate around them.
    std::optional<Cut> nameRange() const;
    /// Lines with as much of the name's ends as fit, if the rest of the text fits with an ellipsis for all the name.
    std::shared_ptr<Lines> shortenedName(const TextStyle& style, double width) const;
    std::shared_ptr<Lines> shortened(double width) const;
    Lines& shown(double width);
    /// The band of the line at `number` of those shown, or of the last line when there is none such.
    Band bandAt(const Lines& lines, int number) const;

    FontResolver* m_fonts;
    Source m_source;
    QString m_text;
    std::shared_ptr<Lines> m_unwrapped;
    std::vector<std::pair<double, QSizeF>> m_sizes;
    /// By width, the latest first: the texts that share a layout may be offered different widths.
    std::vector<std::pair<double, std::shared_ptr<Lines>>> m_shown;
};

} // namespace halvorin::kit
