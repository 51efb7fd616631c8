#pragma once

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace halvorin {

/// Pages drawn in memory, whose text a PDF reader gives back as it was written. One unit of the painter is one
/// point, from the top left of the page. Main thread only.
///
/// A PDF names the characters of each glyph once for its whole font, which fails a glyph that a font draws for
/// several characters, several glyphs that draw one character between them, and characters beyond the first 65536.
/// Texts draw such glyphs as outlines and tell `addText` what they mean; the document lays that text, unseen, over
/// them.
class PDFDocument {
public:
    explicit PDFDocument(QSizeF pageSize);
    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    /// Draws on the current page; not active when the document could not be begun.
    QPainter& painter() { return m_painter; }
    bool newPage();
    /// Ends the document. Nothing when it could not be made.
    std::optional<QByteArray> finish();

    /// When `painter` draws on a document, that document reads `text` at the baseline from `start` to `end`, in the
    /// painter's coordinates. Elsewhere it does nothing.
    static void addText(const QPainter& painter, const QString& text, QPointF start, QPointF end, double size);

private:
    struct Span {
        QString text;
        QPointF start;
        double width = 0;
        double size = 0;
    };

    QByteArray withText(const QByteArray& document) const;

    QSizeF m_pageSize;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    QPainter m_painter;
    std::vector<std::vector<Span>> m_pages{1};
};

} // namespace halvorin
