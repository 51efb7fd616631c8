#pragma once

#include <QByteArray>
#include <QStringList>

namespace halvorin {

/// Turns the pieces in which a program's output arrives into lines. Used by one thread at a time.
class LineBuffer {
public:
    /// A longer line keeps its first and its last half of this many bytes, with "…" between them, so that a program
    /// which never ends a line cannot fill the memory. The cut splits no character and no escape of a JSON text, so
    /// a JSON line cut inside one of its texts stays JSON, and only that text is cut short.
    static constexpr qsizetype longestLine = 256 * 1024;

    /// The lines that these bytes complete, without their line feeds. Invalid UTF-8 becomes U+FFFD.
    QStringList append(QByteArrayView bytes);

private:
    void extendLine(QByteArrayView bytes);
    QByteArray takeLine();

    /// The line, or once it is too long, its beginning.
    QByteArray m_line;
    /// Once the line is too long: its newest bytes, at most about `longestLine`.
    QByteArray m_tail;
    bool m_overlong = false;
};

} // namespace halvorin
