#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

/// The text that a PDF document lays, unseen, over the lines whose glyphs Qt's writer misnames. Laying it takes a PDF
/// library, which with what it links costs a process megabytes of memory from its start; so it lives in a module of
/// its own, beside the executable, that is loaded only when a document is finished. Main thread only.
namespace halvorin::UnseenText {

/// Some characters, and the room that they share evenly on the page, from its left.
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

/// The most characters, in UTF-16 units, that a piece holds. A cluster of more, as a flood of marks, is cut into
/// pieces, and its line carries its text for Poppler's reader, which takes characters that stand so close together
/// for a glyph drawn twice.
constexpr qsizetype charactersPerGlyph = 8;

/// The pixels, one bit each, of the image that the document draws where a line's text goes, so that the text takes
/// its place among what the page draws. Nothing else draws them.
constexpr std::array<unsigned char, 4> placePattern = {0xA5, 0x3C, 0x5A, 0xC3};

/// Qt's document, whose fonts name each glyph plainly, with each page's lines laid over the places drawn for them.
/// Nothing, with the reason in `failure`, when the module cannot be loaded or the document cannot be read. A line
/// whose place its page does not hold is set after the rest of the page, and `failure` says so.
std::optional<QByteArray> laid(const QByteArray& document, const Pages& pages, QString& failure);

/// The file of the module: in the bundle's Frameworks folder, or beside an executable outside one.
constexpr auto moduleName = "libhalvorin-unseen-text.so";

} // namespace halvorin::UnseenText

/// What the module and the program that loads it share: plain C, so that a module of another build, which may lay out
/// Qt's and the standard library's classes otherwise, is told apart by the version of this interface, and called only
/// when it is this one.
extern "C" {

/// Raised whenever anything below changes.
constexpr std::uint32_t halvorinUnseenTextVersion = 2;

/// Text is UTF-16, by its length, with no terminator.
struct HalvorinUnseenPiece {
    const std::uint16_t* text;
    std::size_t length;
    double x;
    double width;
};

struct HalvorinUnseenLine {
    double y;
    double size;
    const HalvorinUnseenPiece* pieces;
    std::size_t pieceCount;
    const std::uint16_t* actualText;
    std::size_t actualTextLength;
};

struct HalvorinUnseenPage {
    const HalvorinUnseenLine* lines;
    std::size_t lineCount;
};

struct HalvorinUnseenRequest {
    const char* document;
    std::size_t documentSize;
    const HalvorinUnseenPage* pages;
    std::size_t pageCount;
};

/// What the module made; its memory stays the module's until `halvorinReleaseUnseenText` is given it.
struct HalvorinUnseenResult {
    /// The document, or null when none could be made.
    char* document;
    std::size_t documentSize;
    /// What went wrong, in UTF-8 with a terminator; null when nothing did.
    char* failure;
};

/// The module's functions, found by these names. `halvorinUnseenText` gives `halvorinUnseenTextVersion` as the module
/// was built; the others are called only when it is this build's.
using HalvorinUnseenTextInterface = std::uint32_t (*)();
/// `halvorinLayUnseenText`: the document with its fonts' glyphs named plainly and the pages' lines laid.
using HalvorinLayUnseenText = HalvorinUnseenResult (*)(const HalvorinUnseenRequest* request);
/// `halvorinReleaseUnseenText`.
using HalvorinReleaseUnseenText = void (*)(HalvorinUnseenResult* result);
}
