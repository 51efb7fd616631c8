#include "readers/LineBuffer.h"

#include "base/Unicode.h"

#include <algorithm>
#include <optional>

namespace halvorin {

namespace {

constexpr qsizetype half = LineBuffer::longestLine / 2;
/// Kept before the tail's beginning, to tell whether that beginning lies inside an escape.
constexpr qsizetype longestEscape = 6;

bool isContinuation(char byte)
{
    return (byte & 0xC0) == 0x80;
}

/// The length of the escape of a JSON text whose backslash stands at `at`, or 0 when that backslash is itself
/// escaped.
qsizetype escapeAt(QByteArrayView bytes, qsizetype at)
{
    qsizetype backslashes = 0;
    for (qsizetype before = at; before >= 0 && bytes[before] == '\\'; --before)
        ++backslashes;
    if (backslashes % 2 == 0)
        return 0;
    return at + 1 < bytes.size() && bytes[at + 1] == 'u' ? 6 : 2;
}

/// The escape that spans `at`, as its beginning and its end.
std::optional<std::pair<qsizetype, qsizetype>> escapeAround(QByteArrayView bytes, qsizetype at)
{
    for (qsizetype backslash = at - 1; backslash >= std::max(at - longestEscape, qsizetype(0)); --backslash) {
        if (bytes[backslash] != '\\')
            continue;
        const qsizetype length = escapeAt(bytes, backslash);
        if (backslash + length > at)
            return std::pair(backslash, backslash + length);
        return std::nullopt;
    }
    return std::nullopt;
}

/// The end of the last whole character and escape of these bytes.
qsizetype wholeEnd(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    qsizetype lead = end - 1;
    while (lead >= 0 && isContinuation(bytes[lead]))
        --lead;
    if (lead >= 0) {
        const auto byte = uchar(bytes[lead]);
        const qsizetype length = byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        if (lead + length > end)
            end = lead;
    }
    const auto escape = escapeAround(bytes, end);
    return escape ? escape->first : end;
}

/// The beginning of the first whole character and escape at `at` or after it.
qsizetype wholeStart(QByteArrayView bytes, qsizetype at)
{
    while (at < bytes.size() && isContinuation(bytes[at]))
        ++at;
    const auto escape = escapeAround(bytes, at);
    return escape ? escape->second : at;
}

} // namespace

QStringList LineBuffer::append(QByteArrayView bytes)
{
    QStringList lines;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n')) {
        extendLine(bytes.first(end));
        lines.append(Unicode::fromLossyUtf8(takeLine()));
        bytes = bytes.sliced(end + 1);
    }
    extendLine(bytes);
    return lines;
}

void LineBuffer::extendLine(QByteArrayView bytes)
{
    if (!m_overlong) {
        if (m_line.size() + bytes.size() <= longestLine) {
            m_line.append(bytes);
            return;
        }
        // The line so far is at most `longestLine`, so its beginning is complete with these bytes.
        m_overlong = true;
        m_tail = std::exchange(m_line, {});
        const qsizetype needed = std::clamp(half - m_tail.size(), qsizetype(0), bytes.size());
        m_tail.append(bytes.first(needed));
        bytes = bytes.sliced(needed);
        m_line = m_tail.first(half);
        m_tail.remove(0, half);
    }
    const qsizetype kept = half + longestEscape;
    if (bytes.size() > kept) {
        m_tail.clear();
        bytes = bytes.last(kept);
    }
    m_tail.append(bytes);
    if (m_tail.size() > 2 * kept)
        m_tail.remove(0, m_tail.size() - kept);
}

QByteArray LineBuffer::takeLine()
{
    QByteArray line = std::exchange(m_line, {});
    if (!std::exchange(m_overlong, false))
        return line;
    const QByteArray tail = std::exchange(m_tail, {});
    // Both ends are cut where no character and no escape is split, on the side of what is left out.
    line.truncate(wholeEnd(line));
    line.append("…");
    line.append(QByteArrayView(tail).sliced(wholeStart(tail, std::max(tail.size() - half, qsizetype(0)))));
    return line;
}

} // namespace halvorin
