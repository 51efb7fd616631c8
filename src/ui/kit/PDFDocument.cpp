#include "ui/kit/PDFDocument.h"

#include "platform/Log.h"

#include <QGlyphRun>
#include <QLineF>
#include <QPageLayout>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <limits>
#include <map>

namespace halvorin {

namespace {

/// The codes of one font of unseen glyphs. Each names a piece of text of its own, so that a code can name any
/// characters.
constexpr int codesPerFont = 254;
/// The most text, in UTF-16 units, that one glyph code names. mupdf's reader gives back this much for a code; for
/// fifteen it gives the glyph's name instead.
constexpr qsizetype charactersPerCode = 8;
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

/// The ranges of a line's user-perceived characters, in the order of the text.
std::vector<std::pair<int, int>> userCharacters(const QTextLine& line, const QString& text)
{
    std::vector<std::pair<int, int>> ranges;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(line.textStart());
    const int lineEnd = line.textStart() + line.textLength();
    for (int start = line.textStart(); start < lineEnd;)
        start = ranges.emplace_back(start, std::min(lineEnd, int(finder.toNextBoundary()))).second;
    return ranges;
}

/// The characters of some text that a reader should give back: the direction controls around a name only order what
/// is drawn.
QString readable(QString written)
{
    static const QRegularExpression controls(
        QStringLiteral("[\\x{061C}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return written.remove(controls);
}

bool isRightToLeft(QChar character)
{
    return character.direction() == QChar::DirR || character.direction() == QChar::DirAL;
}

/// The characters of a line in the order of its glyphs on the page, those of each right-to-left cluster turned: the
/// order from which pdftotext turns runs of right-to-left text back into the order of the text. A mark at the start
/// of such a run would fall out of it, so a right-to-left mark goes before.
QString inPageOrder(const QTextLine& line, const QString& text)
{
    struct Grapheme {
        double x = 0;
        int start = 0;
        int end = 0;
        bool rightToLeft = false;
    };
    std::vector<Grapheme> graphemes;
    for (const auto& [start, end] : userCharacters(line, text)) {
        double x = std::numeric_limits<double>::max();
        for (const QGlyphRun& run : line.glyphRuns(start, end - start)) {
            for (const QPointF position : run.positions())
                x = std::min(x, position.x());
        }
        graphemes.push_back({x, start, end, isRightToLeft(text[start])});
    }
    // Right-to-left characters that share a glyph, as a ligature, stand on the page in the other order.
    std::ranges::stable_sort(graphemes, {}, [](const Grapheme& grapheme) {
        return std::pair(grapheme.x, grapheme.rightToLeft ? -grapheme.start : grapheme.start);
    });
    QString ordered;
    bool inRun = false;
    for (const Grapheme& grapheme : graphemes) {
        QString written = readable(text.mid(grapheme.start, grapheme.end - grapheme.start));
        if (written.isEmpty())
            continue;
        if (grapheme.rightToLeft) {
            const QList<uint> points = written.toUcs4();
            written = QString::fromUcs4(std::vector<char32_t>(points.rbegin(), points.rend()).data(), points.size());
            if (!inRun && written.front().isMark())
                ordered += QChar(0x200F);
        }
        inRun = grapheme.rightToLeft || (inRun && written.trimmed().isEmpty());
        ordered += written;
    }
    return ordered.trimmed();
}

/// What tells fonts apart; empty for a raw font with no face, as the one by which Qt draws a box for a character
/// that no font has. Qt 6.4 fails on asking such a font for its family, which it does not have; no Qt version is known
/// yet that answers.
QString fontKey(const QRawFont& font)
{
    if (!font.isValid() || font.fontTable("head").isEmpty())
        return {};
    return font.familyName() + '\n' + font.styleName();
}

/// The character by which a PDF names each glyph of a font, whose key is `key`: the first of the first 65536 characters
/// that the font draws with it, since the document names a glyph once for the whole font. 0 for a glyph that none of
/// them has.
const std::vector<char16_t>& pdfNames(const QRawFont& font, const QString& key)
{
    static QHash<QString, std::vector<char16_t>> known;
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    if (key.isEmpty())
        return *known.insert(key, {});
    constexpr int count = 0x10000;
    std::vector<QChar> characters(count);
    for (int code = 0; code < count; ++code)
        characters[code] = QChar::isSurrogate(char32_t(code)) ? QChar() : QChar(char16_t(code));
    std::vector<quint32> glyphs(count);
    int found = count;
    font.glyphIndexesForChars(characters.data(), count, glyphs.data(), &found);
    std::vector<char16_t> names;
    for (int code = count - 1; code > 0; --code) {
        if (!characters[code].isNull() && glyphs[code] != 0) {
            names.resize(std::max(names.size(), size_t(glyphs[code]) + 1));
            names[glyphs[code]] = char16_t(code);
        }
    }
    return *known.insert(key, std::move(names));
}

/// The glyphs that stand for some characters of a line, with what a PDF would call them.
struct Cluster {
    int start = 0;
    int end = 0;
    QSet<QString> glyphs;
    QString named;
    bool misnamed = false;

    void add(const QTextLine& line, int from, int to)
    {
        end = to;
        for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
            const QString font = fontKey(run.rawFont());
            const std::vector<char16_t>& names = pdfNames(run.rawFont(), font);
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype index = 0; index < indexes.size(); ++index) {
                const quint32 glyph = indexes[index];
                const QString key = font + '\n' + QString::number(glyph) + '\n'
                    + QString::number(qRound(positions[index].x())) + '\n'
                    + QString::number(qRound(positions[index].y()));
                if (!glyphs.contains(key) && glyph < names.size() && names[glyph] != 0)
                    named += QChar(names[glyph]);
                glyphs.insert(key);
            }
        }
    }
};

/// What a reader makes of the characters by which a PDF names glyphs. A joined form of a letter, which shaping
/// chose, reads as the letter; any other compatibility character, such as a radical that a font draws with the
/// glyph of an ideograph, is another character.
QString read(const QString& named)
{
    QString letters;
    for (const QChar character : named) {
        const QChar::Decomposition tag = character.decompositionTag();
        const bool joined =
            tag == QChar::Initial || tag == QChar::Medial || tag == QChar::Final || tag == QChar::Isolated;
        letters += joined ? character.decomposition() : QString(character);
    }
    return letters.normalized(QString::NormalizationForm_C);
}

/// The clusters of a line, each marked when a PDF would not name it by its own characters: the glyph that a font
/// draws for several characters, the glyphs that shaping makes of several, and characters beyond the first 65536.
std::vector<Cluster> clusters(const QTextLine& line, const QString& text)
{
    std::vector<Cluster> all;
    for (const auto& [start, end] : userCharacters(line, text)) {
        Cluster next{start, start};
        next.add(line, start, end);
        // Shaping may join characters that are not one to the reader, as a conjunct of Devanagari.
        if (!all.empty() && all.back().glyphs.intersects(next.glyphs))
            all.back().add(line, start, end);
        else
            all.push_back(std::move(next));
    }
    for (Cluster& cluster : all) {
        const QString written = readable(text.mid(cluster.start, cluster.end - cluster.start));
        // Readers see a space in the gap that it leaves, whatever the font calls its glyph.
        cluster.misnamed = !cluster.glyphs.isEmpty() && !written.trimmed().isEmpty()
            && read(cluster.named) != written.normalized(QString::NormalizationForm_C);
    }
    return all;
}

} // namespace

PDFDocument::PDFDocument(QSizeF pageSize, Log& log)
    : m_pageSize(pageSize)
    , m_log(log)
    , m_writer(&m_buffer, *this)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setResolution(72);
    m_writer.setPageLayout(
        {QPageSize(pageSize, QPageSize::Point, {}, QPageSize::ExactMatch), QPageLayout::Portrait, {}});
    m_painter.begin(&m_writer);
}

bool PDFDocument::newPage()
{
    m_pages.emplace_back();
    return m_writer.newPage();
}

std::optional<QByteArray> PDFDocument::finish()
{
    if (!m_painter.isActive() || !m_painter.end())
        return std::nullopt;
    QString failure;
    if (std::optional<QByteArray> document = withText(m_buffer.data(), failure))
        return document;
    m_log.failure(Log::Category::app, "Laying the unseen text over the PDF's pages", failure);
    return m_buffer.data();
}

PDFDocument* PDFDocument::of(const QPainter& painter)
{
    auto* writer = dynamic_cast<Writer*>(painter.device());
    return writer && writer->document.m_painter.isActive() ? &writer->document : nullptr;
}

bool PDFDocument::cannotPrint(const QRawFont& font)
{
    static QHash<QString, bool> known;
    const QString key = fontKey(font);
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    return *known.insert(key, !font.fontTable("CBLC").isEmpty() || !font.fontTable("sbix").isEmpty());
}

bool PDFDocument::misnames(const QTextLine& line, const QString& text)
{
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (std::ranges::any_of(runs, [](const QGlyphRun& run) { return cannotPrint(run.rawFont()); }))
        return true;
    // Readers give a mark with the letter that it stands nearest to on the page, which may be another than its own,
    // and pdftotext gives a line of both directions in the order of the page.
    const QString written = text.mid(line.textStart(), line.textLength());
    return std::ranges::any_of(written, [](QChar character) { return character.isMark() || isRightToLeft(character); })
        || std::ranges::any_of(clusters(line, text), &Cluster::misnamed);
}

void PDFDocument::addText(const QTextLine& line, const QString& layoutText, QPointF start, QPointF end, double size)
{
    const QString text = readable(layoutText.mid(line.textStart(), line.textLength())).trimmed();
    if (text.isEmpty())
        return;
    const QTransform transform = m_painter.combinedTransform();
    const QPointF from = transform.map(start);
    const double width = transform.map(end).x() - from.x();
    const double pageSize = QLineF(transform.map(QPointF()), transform.map(QPointF(0, size))).length();
    const size_t pieces = m_pages.back().size();
    // mupdf's reader gives a glyph's name instead of its text when the text is longer, and reads a character beyond
    // the first 65536 only when it is all the text of a glyph. Each piece takes the room of its share of the
    // characters, in their order; a space is left as a gap, which readers take for the end of a word. Words that
    // run from right to left are kept together, as readers would turn their order; pdftotext takes such a line
    // from the text that marks it instead.
    const bool rightToLeft = std::ranges::any_of(text, isRightToLeft);
    const auto endsPiece = [&](QChar character) {
        return character.isHighSurrogate() || (!rightToLeft && character.isSpace());
    };
    for (qsizetype first = 0; first < text.size();) {
        if (!rightToLeft && text[first].isSpace()) {
            ++first;
            continue;
        }
        qsizetype last = first + 1;
        if (text[first].isHighSurrogate()) {
            last += last < text.size() && text[last].isLowSurrogate();
        } else {
            while (last < text.size() && last - first < charactersPerCode && !endsPiece(text[last]))
                ++last;
        }
        m_pages.back().push_back({.text = text.mid(first, last - first),
            .start = from + QPointF(width * double(first) / double(text.size()), 0),
            .width = width * double(last - first) / double(text.size()),
            .size = pageSize});
        first = last;
    }
    if (rightToLeft && pieces < m_pages.back().size()) {
        m_pages.back()[pieces].actualText = inPageOrder(line, layoutText);
        m_pages.back().back().endsActualText = true;
    }
}

/// Appends an update that gives each page a font of invisible glyphs, one for each span, and a second content
/// stream that sets them. The first stream is wrapped in q and Q, so that the second starts from the page's own
/// coordinates.
std::optional<QByteArray> PDFDocument::withText(const QByteArray& document, QString& failure) const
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
    if (size == 0 || startXref < 0 || root == 0 || kids < 0) {
        failure = "the document has no trailer, catalogue or page tree that reads as Qt's writer makes them";
        return std::nullopt;
    }
    const QList<int> pages = references(pagesBody.mid(kids, pagesBody.indexOf(']', kids) - kids));
    if (pages.size() != qsizetype(m_pages.size())) {
        failure = QString("the page tree names %1 pages of %2").arg(pages.size()).arg(m_pages.size());
        return std::nullopt;
    }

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

    for (qsizetype index = 0; index < pages.size(); ++index) {
        const std::vector<Span>& spans = m_pages[index];
        const QByteArray page = objects.body(pages[index]);
        const int contents = integer(page, "/Contents");
        const int resourcesNumber = integer(page, "/Resources");
        if (spans.empty())
            continue;
        const QByteArray contentsReference = "/Contents " + QByteArray::number(contents) + " 0 R";
        if (!resources.contains(resourcesNumber))
            resources[resourcesNumber] = objects.body(resourcesNumber);
        QByteArray& dictionary = resources[resourcesNumber];
        if (contents == 0 || !page.contains(contentsReference) || !dictionary.contains("<<")) {
            failure =
                QString("page %1 has no contents or resources that read as Qt's writer makes them").arg(index + 1);
            return std::nullopt;
        }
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
                if (!span.actualText.isEmpty()) {
                    text += "/Span << /ActualText <FEFF";
                    for (const QChar character : span.actualText)
                        text += hex(character.unicode(), 4);
                    text += "> >> BDC\n";
                }
                text += name + " " + number(span.size) + " Tf 1 0 0 1 " + number(span.start.x()) + " "
                    + number(m_pageSize.height() - span.start.y()) + " Tm <" + hex(int(code) + firstCode, 2) + "> Tj\n";
                if (span.endsActualText)
                    text += "EMC\n";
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
        updated.replace(contentsReference,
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
