#pragma once

#include <QByteArray>
#include <QStringList>

namespace halvorin {

/// Turns the pieces in which a program's output arrives into lines. Used by one thread at a time.
class LineBuffer {
public:
    /// A line of more bytes is dropped whole, so that a program which never ends one cannot fill the memory.
    static constexpr qsizetype longestLine = 256 * 1024;

    /// The lines that these bytes complete, without their line feeds. Invalid UTF-8 becomes U+FFFD.
    QStringList append(QByteArrayView bytes);

private:
    void extendLine(QByteArrayView bytes);

    QByteArray m_line;
    bool m_overlong = false;
};

} // namespace halvorin
