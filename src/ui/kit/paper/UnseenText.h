#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

/// The text that a PDF document lays, unseen, over the lines whose glyphs Qt's writer misnames. Laying it takes a PDF
/// library, which with what it links costs a process megabytes of memory from its start; so it lives in a module of
/// its own, beside the executable, that is loaded only when a document is finished. Main thread only.
namespace halvorin::UnseenText {

/// Some characters that a reader takes for one glyph, and the room that they take on the page, from its left.
struct Piece {
    QString text;
    double x = 0;
    double width = 0;
};

/// The unseen text of one line, in the order in which readers should meet it.
struct Line {
    /// The baseline, from the bottom of the page.
    double y = 0;
    double size = 0;
    std::vector<Piece> pieces;
    /// What pdftotext reads instead, when the line holds text from right to left.
    QString actualText;
};

using Pages = std::vector<std::vector<Line>>;

/// The most text, in UTF-16 units, that one glyph code names. mupdf's reader gives back this much for a code; for
/// fifteen it gives the glyph's name instead.
constexpr qsizetype charactersPerCode = 8;

/// The pixels, one bit each, of the image that the document draws where a line's text goes, so that the text takes
/// its place among what the page draws. Nothing else draws them.
constexpr std::array<unsigned char, 4> placePattern = {0xA5, 0x3C, 0x5A, 0xC3};

/// Qt's document with each page's lines laid over the places drawn for them. Nothing, with the reason in `failure`,
/// when the module is missing or the document cannot be read. A line whose place its page does not hold is set
/// after the rest of the page, and `failure` says so.
std::optional<QByteArray> laid(const QByteArray& document, const Pages& pages, QString& failure);

/// What the module gives as its function `halvorinLayUnseenText`: `laid`, its result in `result`, since a function
/// that C can find by name returns no class.
using LayFunction = void (*)(
    const QByteArray& document, const Pages& pages, QString& failure, std::optional<QByteArray>& result);
/// The file of the module: in the bundle's Frameworks folder, or beside an executable outside one.
constexpr auto moduleName = "libhalvorin-unseen-text.so";

} // namespace halvorin::UnseenText
