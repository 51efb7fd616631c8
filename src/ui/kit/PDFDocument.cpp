#include "ui/kit/PDFDocument.h"

#include <QLineF>
#include <QPageLayout>
#include <QRegularExpression>

#include <map>

namespace halvorin {

namespace {

PDFDocument* current = nullptr;

/// The text that unseen glyphs stand for: one glyph code per span, so that a code can name any characters.
constexpr int codesPerFont = 254;
/// Code 1 names nothing. Readers guess the size of a font like this from its first glyph's width, as a letter half
/// an em wide; this one is, so that the guess is the size that the text asks for.
constexpr int firstCode = 2;

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

QByteArray hex(int value, int digits)
{
    return QByteArray::number(value, 16).rightJustified(digits, '0').toUpper();
}

QByteArray stream(const QByteArray& data)
{
    return "<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

/// The objects that a PDF from Qt's writer holds, read as far as laying text over its pages needs.
class Objects {
public:
    explicit Objects(const QByteArray& document)
        : m_document(document)
    {
    }

    QByteArray body(int number) const
    {
        const QByteArray start = "\n" + QByteArray::number(number) + " 0 obj\n";
        const qsizetype from = m_document.lastIndexOf(start);
        const qsizetype to = from < 0 ? -1 : m_document.indexOf("endobj", from);
        return to < 0 ? QByteArray() : m_document.mid(from + start.size(), to - from - start.size());
    }

    QByteArray trailer() const
    {
        const qsizetype from = m_document.lastIndexOf("trailer");
        return from < 0 ? QByteArray() : m_document.mid(from);
    }

private:
    const QByteArray& m_document;
};

/// The number after `key`, which for a reference `key N 0 R` is the object's; a key that `text` lacks gives 0.
int integer(const QByteArray& text, const char* key)
{
    const QRegularExpression pattern(QStringLiteral("%1\\s+(\\d+)").arg(QLatin1String(key)));
    return pattern.match(QString::fromLatin1(text)).captured(1).toInt();
}

QList<int> references(const QByteArray& text)
{
    QList<int> numbers;
    static const QRegularExpression pattern(QStringLiteral("(\\d+)\\s+0\\s+R"));
    for (const QRegularExpressionMatch& match : pattern.globalMatch(QString::fromLatin1(text)))
        numbers.append(match.captured(1).toInt());
    return numbers;
}

QByteArray toUnicode(const QStringList& texts)
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    // A block of a character map holds at most 100 entries.
    for (qsizetype first = 0; first < texts.size(); first += 100) {
        const qsizetype count = std::min<qsizetype>(100, texts.size() - first);
        map += QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype index = first; index < first + count; ++index) {
            map += "<" + hex(int(index) + firstCode, 2) + "> <";
            for (const QChar character : texts[index])
                map += hex(character.unicode(), 4);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
}

} // namespace

PDFDocument::PDFDocument(QSizeF pageSize)
    : m_pageSize(pageSize)
    , m_writer(&m_buffer)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setResolution(72);
    m_writer.setPageLayout(
        {QPageSize(pageSize, QPageSize::Point, {}, QPageSize::ExactMatch), QPageLayout::Portrait, {}});
    if (m_painter.begin(&m_writer))
        current = this;
}

PDFDocument::~PDFDocument()
{
    if (current == this)
        current = nullptr;
}

bool PDFDocument::newPage()
{
    m_pages.emplace_back();
    return m_writer.newPage();
}

std::optional<QByteArray> PDFDocument::finish()
{
    current = nullptr;
    if (!m_painter.isActive() || !m_painter.end())
        return std::nullopt;
    return withText(m_buffer.data());
}

void PDFDocument::addText(const QPainter& painter, const QString& text, QPointF start, QPointF end, double size)
{
    if (!current || painter.device() != &current->m_writer || text.isEmpty())
        return;
    const QTransform transform = painter.combinedTransform();
    const QPointF from = transform.map(start);
    current->m_pages.back().push_back({.text = text,
        .start = from,
        .width = transform.map(end).x() - from.x(),
        .size = QLineF(transform.map(QPointF()), transform.map(QPointF(0, size))).length()});
}

/// Appends an update that gives each page a font of invisible glyphs, one for each span, and a second content
/// stream that sets them. The first stream is wrapped in q and Q, so that the second starts from the page's own
/// coordinates. A document that does not read as expected is left as it is.
QByteArray PDFDocument::withText(const QByteArray& document) const
{
    if (std::ranges::all_of(m_pages, &std::vector<Span>::empty))
        return document;
    const Objects objects(document);
    const QByteArray trailer = objects.trailer();
    const int size = integer(trailer, "/Size");
    const qsizetype startXref = document.lastIndexOf("startxref");
    const int root = integer(trailer, "/Root");
    const int info = integer(trailer, "/Info");
    const QByteArray pagesBody = objects.body(integer(objects.body(root), "/Pages"));
    const qsizetype kids = pagesBody.indexOf("/Kids");
    if (size == 0 || startXref < 0 || root == 0 || kids < 0)
        return document;
    const QList<int> pages = references(pagesBody.mid(kids, pagesBody.indexOf(']', kids) - kids));

    QByteArray out = document;
    if (!out.endsWith('\n'))
        out += '\n';
    std::map<int, qsizetype> offsets;
    int next = size;
    const auto add = [&](int number, const QByteArray& body) {
        offsets[number] = out.size();
        out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
        return number;
    };
    const int open = add(next++, stream("q"));
    const int glyph = add(next++, stream("0 0 d0"));
    std::map<int, QByteArray> resources;

    for (qsizetype index = 0; index < std::min(pages.size(), qsizetype(m_pages.size())); ++index) {
        const std::vector<Span>& spans = m_pages[index];
        const QByteArray page = objects.body(pages[index]);
        const int contents = integer(page, "/Contents");
        const int resourcesNumber = integer(page, "/Resources");
        if (spans.empty() || contents == 0 || resourcesNumber == 0)
            continue;
        if (!resources.contains(resourcesNumber))
            resources[resourcesNumber] = objects.body(resourcesNumber);
        QByteArray& dictionary = resources[resourcesNumber];
        if (!dictionary.contains("/Font <<"))
            dictionary.replace(dictionary.indexOf("<<"), 2, "<<\n/Font <<\n>>");

        QByteArray text = "Q\nBT\n3 Tr\n";
        for (size_t first = 0; first < spans.size(); first += codesPerFont) {
            const size_t count = std::min<size_t>(codesPerFont, spans.size() - first);
            QStringList texts;
            QByteArray widths = "500 ";
            const QByteArray name = "/HvText" + QByteArray::number(index) + "x" + QByteArray::number(first);
            for (size_t code = 0; code < count; ++code) {
                const Span& span = spans[first + code];
                texts.append(span.text);
                widths += number(span.size > 0 ? span.width / span.size * 1000 : 0) + " ";
                text += name + " " + number(span.size) + " Tf 1 0 0 1 " + number(span.start.x()) + " "
                    + number(m_pageSize.height() - span.start.y()) + " Tm <" + hex(int(code) + firstCode, 2) + "> Tj\n";
            }
            const int map = add(next++, stream(toUnicode(texts)));
            const int font = add(next++,
                "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 0 0] /FontMatrix [0.001 0 0 0.001 0 0]\n"
                "/CharProcs << /g "
                    + QByteArray::number(glyph) + " 0 R >>\n/Encoding << /Type /Encoding /Differences [1"
                    + QByteArray(" /g").repeated(qsizetype(count) + 1) + "] >>\n/FirstChar 1 /LastChar "
                    + QByteArray::number(count + 1) + " /Widths [" + widths.trimmed()
                    + "]\n/Resources << >> /ToUnicode " + QByteArray::number(map) + " 0 R >>");
            dictionary.insert(
                dictionary.indexOf("/Font <<") + 8, "\n" + name + " " + QByteArray::number(font) + " 0 R");
        }
        const int shown = add(next++, stream(text + "ET"));
        QByteArray updated = page;
        updated.replace("/Contents " + QByteArray::number(contents) + " 0 R",
            "/Contents [" + QByteArray::number(open) + " 0 R " + QByteArray::number(contents) + " 0 R "
                + QByteArray::number(shown) + " 0 R]");
        add(pages[index], updated.trimmed());
    }
    for (const auto& [resourcesNumber, dictionary] : resources)
        add(resourcesNumber, dictionary.trimmed());

    const qsizetype xref = out.size();
    out += "xref\n0 1\n0000000000 65535 f \n";
    for (auto entry = offsets.begin(); entry != offsets.end();) {
        auto end = entry;
        int last = entry->first;
        while (std::next(end) != offsets.end() && std::next(end)->first == last + 1) {
            ++end;
            ++last;
        }
        out += QByteArray::number(entry->first) + " " + QByteArray::number(last - entry->first + 1) + "\n";
        for (auto line = entry; line != std::next(end); ++line)
            out += QByteArray::number(line->second).rightJustified(10, '0') + " 00000 n \n";
        entry = std::next(end);
    }
    const QByteArray previous = document.mid(startXref + 9).trimmed().split('\n').value(0).trimmed();
    out += "trailer\n<< /Size " + QByteArray::number(next) + " /Root " + QByteArray::number(root) + " 0 R"
        + (info ? " /Info " + QByteArray::number(info) + " 0 R" : QByteArray()) + " /Prev " + previous
        + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace halvorin
