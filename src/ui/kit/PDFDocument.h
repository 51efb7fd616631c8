#pragma once

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLine>

#include <optional>

namespace halvorin {

class Log;

/// Pages drawn in memory, whose text a PDF reader gives back as it was written. One unit of the painter is one
/// point, from the top left of the page. Main thread only.
///
/// Qt's writer names the characters of each glyph once for its whole font, which fails a glyph that a font draws for
/// several characters, several glyphs that draw one character between them, characters beyond the first 65536, and
/// a glyph of no font. Readers also take a line's glyphs in the order of the page, which moves marks off their
/// letters and turns text that runs from right to left. Texts draw a line that the writer would misname as outlines,
/// and give its characters to the document, which lays them, unseen and in their own order, over the line.
class PDFDocument {
public:
    PDFDocument(QSizeF pageSize, Log& log);
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    /// Draws on the current page; not active when the document could not be begun.
    QPainter& painter() { return m_painter; }
    bool newPage();
    /// Ends the document. Nothing when it could not be made. When the unseen text cannot be laid over its pages,
    /// the log says so, and the document comes without it.
    std::optional<QByteArray> finish();

    /// The document that `painter` draws on; null when it draws on anything else.
    static PDFDocument* of(const QPainter& painter);

    /// Whether Qt's writer has no outlines for the glyphs of a font, as for a colour emoji font, whose glyphs are
    /// images.
    static bool cannotPrint(const QRawFont& font);
    /// Whether a reader would give back other characters than the line's own from what Qt's writer makes of its
    /// glyphs, or would find none where the writer cannot print them. `text` is the text of the line's layout.
    static bool misnames(const QTextLine& line, const QString& text);

    /// Reads the text of a line at the baseline from `start` to `end`, in the coordinates of the document's painter.
    /// `text` is the text of the line's layout.
    void addText(const QTextLine& line, const QString& text, QPointF start, QPointF end, double size);

private:
    /// Leads from the painter's device to its document.
    class Writer : public QPdfWriter {
    public:
        Writer(QIODevice* device, PDFDocument& document)
            : QPdfWriter(device)
            , document(document)
        {
        }

        PDFDocument& document;
    };

    struct Span {
        QString text;
        QPointF start;
        double width = 0;
        double size = 0;
        /// What pdftotext reads for the pieces from this one to the one that ends it.
        QString actualText;
        bool endsActualText = false;
    };

    /// Nothing, with the reason in `failure`, when the document is not of the shape that Qt's writer gives.
    std::optional<QByteArray> withText(const QByteArray& document, QString& failure) const;

    QSizeF m_pageSize;
    Log& m_log;
    QBuffer m_buffer;
    Writer m_writer;
    QPainter m_painter;
    std::vector<std::vector<Span>> m_pages{1};
};

} // namespace halvorin
