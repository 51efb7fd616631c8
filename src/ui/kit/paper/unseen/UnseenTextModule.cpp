#include "ui/kit/paper/UnseenText.h"

#include <QTransform>

#include <cmath>
#include <functional>
#include <limits>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>

// The module that lays the unseen text into Qt's document: the one part of Halvorin that links qpdf.

namespace halvorin::UnseenText {

namespace {

/// The codes of one font of unseen glyphs. Each names a piece of text of its own, so that a code can name any
/// characters.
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

/// One page's content, with each place that the document drew for a line's text replaced by the text, and the
/// texts whose places it does not hold at its end. The text is set in the page's own coordinates, whatever those
/// of the place were.
class PlaceFilter : public QPDFObjectHandle::TokenFilter {
public:
    PlaceFilter(const std::set<std::string>& places, std::function<QByteArray(size_t)> text, size_t count)
        : m_places(places)
        , m_text(std::move(text))
        , m_count(count)
    {
    }

    size_t placed() const { return m_placed; }

    void handleToken(const QPDFTokenizer::Token& token) override
    {
        if (token.getType() != QPDFTokenizer::tt_word) {
            m_operands.push_back(token);
            return;
        }
        const std::string& name = token.getValue();
        // The places go, since the document no longer holds their image.
        if (name == "Do" && std::ranges::any_of(m_operands, [&](const auto& operand) {
                return operand.getType() == QPDFTokenizer::tt_name && m_places.contains(operand.getValue());
            })) {
            m_operands.clear();
            if (m_placed < m_count)
                writeText(m_placed++);
            return;
        }
        if (name == "q") {
            m_stack.push_back(m_matrix);
        } else if (name == "Q" && !m_stack.empty()) {
            m_matrix = m_stack.back();
            m_stack.pop_back();
        } else if (name == "cm") {
            std::vector<double> numbers;
            for (const QPDFTokenizer::Token& operand : m_operands) {
                if (operand.getType() == QPDFTokenizer::tt_integer || operand.getType() == QPDFTokenizer::tt_real)
                    numbers.push_back(QByteArray::fromStdString(operand.getValue()).toDouble());
            }
            if (numbers.size() == 6) {
                m_matrix =
                    QTransform(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]) * m_matrix;
            }
        }
        flush();
        writeToken(token);
    }

    void handleEOF() override
    {
        flush();
        write("\n");
        while (m_placed < m_count)
            writeText(m_placed++);
    }

private:
    void flush()
    {
        for (const QPDFTokenizer::Token& operand : m_operands)
            writeToken(operand);
        m_operands.clear();
    }

    void writeText(size_t index)
    {
        bool invertible = false;
        const QTransform page = m_matrix.inverted(&invertible);
        QByteArray text = " q\n";
        if (invertible) {
            for (const double value : {page.m11(), page.m12(), page.m21(), page.m22(), page.dx(), page.dy()})
                text += QByteArray::number(value, 'g', 9) + " ";
            text += "cm\n";
        }
        text += m_text(index) + "Q\n";
        write(text.toStdString());
    }

    const std::set<std::string>& m_places;
    std::function<QByteArray(size_t)> m_text;
    size_t m_count = 0;
    size_t m_placed = 0;
    std::vector<QPDFTokenizer::Token> m_operands;
    QTransform m_matrix;
    std::vector<QTransform> m_stack;
};

/// Whether an object is the image that the document drew where a line's text goes.
bool isPlace(QPDFObjectHandle object)
{
    if (!object.isStream())
        return false;
    QPDFObjectHandle dictionary = object.getDict();
    if (!dictionary.getKey("/Subtype").isNameAndEquals("/Image") || !dictionary.getKey("/Width").isInteger()
        || dictionary.getKey("/Width").getIntValue() != qsizetype(placePattern.size()) * 8
        || !dictionary.getKey("/Height").isInteger() || dictionary.getKey("/Height").getIntValue() != 1)
        return false;
    const std::shared_ptr<Buffer> data = object.getStreamData(qpdf_dl_generalized);
    if (data->getSize() != placePattern.size())
        return false;
    bool same = true;
    bool inverse = true;
    for (size_t index = 0; index < placePattern.size(); ++index) {
        same = same && data->getBuffer()[index] == placePattern[index];
        inverse = inverse && data->getBuffer()[index] == uchar(~placePattern[index]);
    }
    return same || inverse;
}

/// Reads Qt's document with qpdf, and gives each page a font of unseen glyphs for every few pieces of its text,
/// which each page's content sets where the page drew the place of its line.
std::optional<QByteArray> laidWithQPDF(const QByteArray& document, const Pages& pages, QString& failure)
{
    if (std::ranges::all_of(pages, &std::vector<Line>::empty))
        return document;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("the report", document.constData(), size_t(document.size()));
        QPDFPageDocumentHelper pageTree(pdf);
        pageTree.pushInheritedAttributesToPage();
        std::vector<QPDFPageObjectHelper> pageObjects = pageTree.getAllPages();
        if (pageObjects.size() != pages.size()) {
            failure = QString("the document has %1 pages of %2").arg(pageObjects.size()).arg(pages.size());
            return std::nullopt;
        }
        QPDFObjectHandle glyph = QPDFObjectHandle::newStream(&pdf, "0 0 d0");
        for (size_t index = 0; index < pageObjects.size(); ++index) {
            const std::vector<Line>& lines = pages[index];
            QPDFObjectHandle page = pageObjects[index].getObjectHandle();
            if (!page.getKey("/Resources").isDictionary())
                page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
            QPDFObjectHandle resources = page.getKey("/Resources");
            std::set<std::string> places;
            if (QPDFObjectHandle images = resources.getKey("/XObject"); images.isDictionary()) {
                for (const std::string& key : images.getKeys()) {
                    if (isPlace(images.getKey(key)))
                        places.insert(key);
                }
            }
            if (lines.empty() && places.empty())
                continue;
            if (!resources.getKey("/Font").isDictionary())
                resources.replaceKey("/Font", QPDFObjectHandle::newDictionary());
            QPDFObjectHandle fonts = resources.getKey("/Font");

            // Each line's text, in fonts of `codesPerFont` pieces in the order of the page's lines.
            std::vector<QByteArray> texts;
            int code = codesPerFont;
            int fontCount = 0;
            QByteArray fontName;
            QStringList pieces;
            QByteArray widths;
            const auto addFont = [&] {
                if (pieces.isEmpty())
                    return;
                QPDFObjectHandle font = QPDFObjectHandle::parse(
                    "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 0 0] /FontMatrix [0.001 0 0 0.001 0 0] "
                    "/Resources << >> /FirstChar 1 /LastChar "
                    + std::to_string(pieces.size() + 1) + " /Widths [500 " + widths.toStdString()
                    + "] /Encoding << /Type /Encoding /Differences [1"
                    + QByteArray(" /g").repeated(pieces.size() + 1).toStdString() + "] >> >>");
                font.replaceKey("/CharProcs", QPDFObjectHandle::newDictionary({{"/g", glyph}}));
                font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, toUnicode(pieces).toStdString()));
                fonts.replaceKey(fontName.toStdString(), pdf.makeIndirectObject(font));
                pieces.clear();
                widths.clear();
            };
            for (const Line& line : lines) {
                QByteArray text = "BT\n3 Tr\n";
                if (code < codesPerFont)
                    text += fontName + " " + number(line.size) + " Tf\n";
                QByteArray codes;
                const auto setCodes = [&] {
                    if (!codes.isEmpty())
                        text += "<" + codes + "> Tj\n";
                    codes.clear();
                };
                if (!line.actualText.isEmpty()) {
                    text += "/Span << /ActualText <FEFF";
                    for (const QChar character : line.actualText)
                        text += hex(character.unicode(), 4);
                    text += "> >> BDC\n";
                }
                double pen = std::numeric_limits<double>::quiet_NaN();
                for (const Piece& piece : line.pieces) {
                    if (code == codesPerFont) {
                        addFont();
                        setCodes();
                        fontName = "/HvText" + QByteArray::number(index) + "x" + QByteArray::number(fontCount++);
                        text += fontName + " " + number(line.size) + " Tf\n";
                        code = 0;
                    }
                    if (!(std::abs(piece.x - pen) < 0.001)) {
                        setCodes();
                        text += "1 0 0 1 " + number(piece.x) + " " + number(line.y) + " Tm\n";
                    }
                    pen = piece.x + piece.width;
                    pieces.append(piece.text);
                    widths += number(line.size > 0 ? piece.width / line.size * 1000 : 0) + " ";
                    codes += hex(code++ + firstCode, 2);
                }
                setCodes();
                texts.push_back(text + (line.actualText.isEmpty() ? "" : "EMC\n") + "ET\n");
            }
            addFont();

            PlaceFilter filter(
                places, [&](size_t line) { return texts[line]; }, texts.size());
            Pl_Buffer content("the page's content");
            pageObjects[index].filterContents(&filter, &content);
            content.finish();
            const std::unique_ptr<Buffer> data(content.getBuffer());
            page.replaceKey("/Contents",
                QPDFObjectHandle::newStream(
                    &pdf, std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize())));
            if (QPDFObjectHandle images = resources.getKey("/XObject"); images.isDictionary()) {
                for (const std::string& place : places)
                    images.removeKey(place);
            }
            // Those lines' texts follow the rest of the page.
            if (filter.placed() != texts.size()) {
                failure = QString("page %1 holds the places of %2 lines of %3")
                              .arg(index + 1)
                              .arg(filter.placed())
                              .arg(texts.size());
            }
        }
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // Qt's streams are written as they came; the new ones are compressed.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(written->getBuffer()), qsizetype(written->getSize()));
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
        return std::nullopt;
    }
}

} // namespace

extern "C" void halvorinLayUnseenText(
    const QByteArray& document, const Pages& pages, QString& failure, std::optional<QByteArray>& result)
{
    static_assert(std::is_same_v<decltype(&halvorinLayUnseenText), LayFunction>);
    result = laidWithQPDF(document, pages, failure);
}

} // namespace halvorin::UnseenText
