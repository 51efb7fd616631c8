#pragma once

#include "ui/kit/paper/UnseenText.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLine>

#include <memory>
#include <optional>
#include <unordered_map>

namespace halvorin {

class Log;

/// Pages drawn in memory, whose text a PDF reader gives back as it was written. One unit of the painter is one
/// point, from the top left of the page. Main thread only.
///
/// Qt's writer names the characters of each glyph once for its whole font, which fails a glyph that a font draws for
/// several characters, several glyphs that draw one character between them, characters beyond the first 65536, and
/// a glyph of no font. Readers also take a line's glyphs in the order of the page, which moves marks off their
/// letters and turns text that runs from right to left. Texts draw a line that the writer would misname as outlines,
/// and give its characters to the document, which lays them, unseen, over the line, at its place among the page's
/// other text, so that a reader meets them where the line stands. Qt 6.4's writer does this; no later version is
/// known to name a glyph by the characters of each place that draws it.
class PDFDocument {
public:
    PDFDocument(QSizeF pageSize, Log& log);
    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    /// Draws on the current page; not active when the document could not be begun.
    QPainter& painter() { return m_painter; }
    bool newPage();
    /// Ends the document. Nothing when it could not be made. When the unseen text cannot be laid over its pages,
    /// the log says why, and the document comes without it.
    std::optional<QByteArray> finish();
    /// Whether the finished document came without its unseen text, so that a reader cannot find or copy some of what
    /// its pages show, and misreads more.
    bool lacksText() const { return m_lacksText; }

    /// The document that `painter` draws on; null when it draws on anything else.
    static PDFDocument* of(const QPainter& painter);

    /// Whether Qt's writer has no outlines for the glyphs of a font, as for a colour emoji font, whose glyphs are
    /// images: Qt 6.4's prints nothing of them, and no later version is known to print them.
    static bool cannotPrint(const QRawFont& font);
    /// Whether a reader would give back other characters than the line's own from what Qt's writer makes of its
    /// glyphs, or would find none where the writer cannot print them. `text` is the text of the line's layout, `runs`
    /// the line's glyph runs.
    bool misnames(const QTextLine& line, const QString& text, const QList<QGlyphRun>& runs);

    /// Lays the text of a line that the document's painter has drawn unseen over it. `text` is the text of the
    /// line's layout; `size` the size in which it is written.
    void addText(const QTextLine& line, const QString& text, double size);

    /// What the document learns of a face, for this document alone.
    class Face;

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

    Face& face(const QRawFont& font);

    QSizeF m_pageSize;
    Log& m_log;
    QBuffer m_buffer;
    Writer m_writer;
    QPainter m_painter;
    /// Drawn where each line's text goes, so that the text takes its place among what the page draws.
    QImage m_place;
    UnseenText::Pages m_pages{1};
    /// Each face by what tells faces apart, and by each font of it that a line has drawn with.
    std::unordered_map<QString, std::unique_ptr<Face>> m_faces;
    QHash<QRawFont, Face*> m_fonts;
    bool m_lacksText = false;
};

} // namespace halvorin
