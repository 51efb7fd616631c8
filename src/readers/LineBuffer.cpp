#include "readers/LineBuffer.h"

#include "base/Unicode.h"

namespace halvorin {

QStringList LineBuffer::append(QByteArrayView bytes)
{
    QStringList lines;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n')) {
        extendLine(bytes.first(end));
        if (!m_overlong)
            lines.append(Unicode::fromLossyUtf8(m_line));
        m_line.clear();
        m_overlong = false;
        bytes = bytes.sliced(end + 1);
    }
    extendLine(bytes);
    return lines;
}

void LineBuffer::extendLine(QByteArrayView bytes)
{
    m_overlong = m_overlong || m_line.size() + bytes.size() > longestLine;
    if (m_overlong)
        m_line.clear();
    else
        m_line.append(bytes);
}

} // namespace halvorin
