#include "readers/LineBuffer.h"

#include "base/Unicode.h"

#include <algorithm>

namespace halvorin {

namespace {

constexpr qsizetype half = LineBuffer::longestLine / 2;

bool isContinuation(char byte)
{
    return (byte & 0xC0) == 0x80;
}

/// The UTF-16 units that a byte of UTF-8 adds: a character's lead byte adds them all.
qsizetype unitsOf(char byte)
{
    return isContinuation(byte) ? 0 : uchar(byte) >= 0xF0 ? 2 : 1;
}

void feedBytes(LineBuffer::Scan& scan, QByteArrayView bytes)
{
    for (const char byte : bytes)
        scan.feed(uchar(byte), unitsOf(byte));
}

/// Whether a cut before `at` splits no character and no escape.
bool isWholeAt(const LineBuffer::Scan& scan, QByteArrayView bytes, qsizetype at)
{
    return scan.isOutsideEscape() && (at == bytes.size() || !isContinuation(bytes[at]));
}

/// Where the "…" at `at` lies in the JSON text that holds it, found on the text that the line decodes to, so that
/// each unit is counted as the JSON's reader counts it. Nothing when it lies outside a text.
std::optional<LineBuffer::Cut> cutAt(QStringView line, qsizetype at, qsizetype dropped)
{
    LineBuffer::Scan scan;
    for (const QChar c : line.first(at))
        scan.feed(c.unicode(), 1);
    if (!scan.inText || !scan.isOutsideEscape())
        return std::nullopt;
    const qsizetype before = scan.units;
    for (const QChar c : line.sliced(at)) {
        const qsizetype units = scan.units;
        scan.feed(c.unicode(), 1);
        if (!scan.inText)
            return LineBuffer::Cut{before, units - before - 1, dropped};
    }
    return std::nullopt;
}

} // namespace

void LineBuffer::Scan::feed(char16_t code, qsizetype plainUnits)
{
    if (!inText) {
        if (code == u'"') {
            inText = true;
            ++texts;
            units = 0;
        }
        return;
    }
    if (escape > 0) {
        --escape;
        return;
    }
    if (escape < 0) {
        escape = code == u'u' ? 4 : 0;
        ++units;
        return;
    }
    if (code == u'\\')
        escape = -1;
    else if (code == u'"')
        inText = false;
    else
        units += plainUnits;
}

std::vector<LineBuffer::Line> LineBuffer::append(QByteArrayView bytes)
{
    std::vector<Line> lines;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n')) {
        extendLine(bytes.first(end));
        lines.push_back(takeLine());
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
        // The line so far is at most `longestLine`, so its first half and the byte after it are there with these
        // bytes. The beginning ends at the last place up to that half that splits nothing.
        m_overlong = true;
        m_tail = std::exchange(m_line, {});
        const qsizetype needed = std::clamp(half + 1 - m_tail.size(), qsizetype(0), bytes.size());
        m_tail.append(bytes.first(needed));
        bytes = bytes.sliced(needed);
        Scan scan;
        qsizetype end = 0;
        for (qsizetype at = 0; at <= half; ++at) {
            if (isWholeAt(scan, m_tail, at)) {
                end = at;
                m_headEnd = scan;
            }
            if (at < half)
                scan.feed(uchar(m_tail[at]), unitsOf(m_tail[at]));
        }
        m_line = m_tail.first(end);
        m_tail.remove(0, end);
        m_tailStart = m_headEnd;
    }
    if (bytes.size() >= half) {
        drop(m_tail);
        drop(bytes.first(bytes.size() - half));
        m_tail = bytes.last(half).toByteArray();
        return;
    }
    m_tail.append(bytes);
    if (m_tail.size() > 2 * half) {
        drop(QByteArrayView(m_tail).first(m_tail.size() - half));
        m_tail.remove(0, m_tail.size() - half);
    }
}

void LineBuffer::drop(QByteArrayView bytes)
{
    // Each byte is read once on its way out, so that the scan knows exactly where the line stands, whatever came
    // before: a run of backslashes is counted whole, however much of it is left out.
    feedBytes(m_tailStart, bytes);
}

LineBuffer::Line LineBuffer::takeLine()
{
    if (!std::exchange(m_overlong, false))
        return {Unicode::fromLossyUtf8(std::exchange(m_line, {}))};
    const QByteArray head = std::exchange(m_line, {});
    const QByteArray tail = std::exchange(m_tail, {});
    // The end begins at the first place of its last half that splits nothing.
    Scan scan = m_tailStart;
    qsizetype from = 0;
    for (const qsizetype earliest = std::max(tail.size() - half, qsizetype(0));
         from < tail.size() && (from < earliest || !isWholeAt(scan, tail, from)); ++from)
        scan.feed(uchar(tail[from]), unitsOf(tail[from]));

    const QString beginning = Unicode::fromLossyUtf8(head);
    Line line{beginning + u'…' + Unicode::fromLossyUtf8(QByteArrayView(tail).sliced(from))};
    if (m_headEnd.inText && scan.inText && m_headEnd.texts == scan.texts)
        line.cut = cutAt(line.text, beginning.size(), scan.units - m_headEnd.units);
    return line;
}

} // namespace halvorin
