#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace halvorin {

/// Turns the pieces in which a program's output arrives into lines. Used by one thread at a time.
class LineBuffer {
public:
    /// A longer line keeps its first and its last half of this many bytes, with "…" between them, so that a program
    /// which never ends a line cannot fill the memory. The line is read as JSON: the cut splits no character and no
    /// escape, and where both ends lie in one of its texts the line stays JSON and only that text is cut short.
    static constexpr qsizetype longestLine = 256 * 1024;

    /// Where a line was cut inside one of its JSON texts, in UTF-16 units of that text as the JSON decodes it.
    struct Cut {
        /// The text's units before the "…" that stands for what was left out, and after it up to the text's end.
        qsizetype before = 0;
        qsizetype after = 0;
        /// The units that were left out.
        qsizetype dropped = 0;

        bool operator==(const Cut&) const = default;
    };

    struct Line {
        QString text;
        /// Set when the line was too long to keep and the cut lies inside one text.
        std::optional<Cut> cut;

        bool operator==(const Line&) const = default;
    };

    /// The lines that these bytes complete, without their line feeds. Invalid UTF-8 becomes U+FFFD.
    std::vector<Line> append(QByteArrayView bytes);

    /// Follows a JSON line one code unit at a time: whether it lies inside a text, and what that text holds so far.
    struct Scan {
        /// The texts begun so far.
        qsizetype texts = 0;
        /// The UTF-16 units that the current text decodes to so far.
        qsizetype units = 0;
        bool inText = false;
        /// Inside an escape: -1 after its backslash, and then the hexadecimal digits of "\u" still to come.
        int escape = 0;

        /// Takes one code unit that decodes to `plainUnits` when it is plain text.
        void feed(char16_t code, qsizetype plainUnits);
        /// Whether a cut before this place splits no escape.
        bool isOutsideEscape() const { return escape == 0; }
    };

private:
    void extendLine(QByteArrayView bytes);
    void drop(QByteArrayView bytes);
    Line takeLine();

    /// The line, or once it is too long, its beginning.
    QByteArray m_line;
    /// Once the line is too long: its newest bytes, at least half of `longestLine` when the line has them.
    QByteArray m_tail;
    /// Once the line is too long: the scan at the end of its beginning, and at the beginning of `m_tail`.
    Scan m_headEnd;
    Scan m_tailStart;
    bool m_overlong = false;
};

} // namespace halvorin
