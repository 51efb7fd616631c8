#include "ui/kit/paper/UnseenText.h"
#include "ui/kit/paper/unseen/UnseenGlyphs.h"

#include <QTransform>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>

// The module that passes Qt's document through qpdf: it names each glyph of Qt's fonts plainly, and lays the unseen
// text. The one part of Halvorin that links qpdf.

namespace halvorin::UnseenText {

namespace {

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

QByteArray hex(uint value, int digits)
{
    return QByteArray::number(value, 16).rightJustified(digits, '0').toUpper();
}

QByteArray utf16Hex(const QString& text)
{
    QByteArray units;
    for (const QChar unit : text)
        units += hex(unit.unicode(), 4);
    return units;
}

/// A character map of two-byte codes that names each code by its own entry, as every reader reads one.
QByteArray toUnicode(const std::map<uint, QString>& names)
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A block of a character map holds at most 100 entries.
    auto entry = names.begin();
    for (size_t left = names.size(); left > 0;) {
        const size_t count = std::min<size_t>(100, left);
        map += QByteArray::number(qsizetype(count)) + " beginbfchar\n";
        for (size_t index = 0; index < count; ++index, ++entry)
            map += "<" + hex(entry->first, 4) + "> <" + utf16Hex(entry->second) + ">\n";
        map += "endbfchar\n";
        left -= count;
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
}

/// What each code of a character map of two-byte codes names, from its single entries and its ranges, as Qt writes
/// them: a range names consecutive characters from its first, or the characters of its list.
std::map<uint, QString> namesOf(const std::string& map)
{
    const auto code = [](const std::string& bytes) {
        uint value = 0;
        for (const char byte : bytes)
            value = value << 8 | uchar(byte);
        return value;
    };
    const auto text = [](const std::string& bytes) {
        QString units;
        for (size_t index = 0; index + 1 < bytes.size(); index += 2)
            units += QChar(char16_t(uchar(bytes[index]) << 8 | uchar(bytes[index + 1])));
        return units;
    };
    std::map<uint, QString> names;
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    const auto input = std::make_shared<BufferInputSource>("a character map", map);
    enum class Section { none, single, ranges } section = Section::none;
    std::vector<std::string> strings;
    bool inList = false;
    std::vector<std::string> list;
    for (QPDFTokenizer::Token token = tokenizer.readToken(input, "a character map", true);
         token.getType() != QPDFTokenizer::tt_eof; token = tokenizer.readToken(input, "a character map", true)) {
        const std::string& value = token.getValue();
        switch (token.getType()) {
        case QPDFTokenizer::tt_word:
            section = value == "beginbfchar" ? Section::single
                : value == "beginbfrange"    ? Section::ranges
                                          : (value == "endbfchar" || value == "endbfrange" ? Section::none : section);
            strings.clear();
            break;
        case QPDFTokenizer::tt_array_open:
            inList = true;
            list.clear();
            break;
        case QPDFTokenizer::tt_array_close:
            if (inList && section == Section::ranges && strings.size() == 2) {
                for (uint each = code(strings[0]), index = 0; each <= code(strings[1]) && index < list.size();
                     ++each, ++index)
                    names[each] = text(list[index]);
            }
            inList = false;
            strings.clear();
            break;
        case QPDFTokenizer::tt_string:
            if (inList) {
                list.push_back(value);
                break;
            }
            strings.push_back(value);
            if (section == Section::single && strings.size() == 2) {
                names[code(strings[0])] = text(strings[1]);
                strings.clear();
            } else if (section == Section::ranges && strings.size() == 3) {
                QString first = text(strings[2]);
                for (uint each = code(strings[0]); each <= code(strings[1]) && !first.isEmpty(); ++each) {
                    names[each] = first;
                    first.back() = QChar(char16_t(first.back().unicode() + 1));
                }
                strings.clear();
            }
            break;
        default: break;
        }
    }
    return names;
}

/// Qt names the glyph of a space by the first character that its font draws with it, which is a tab in most fonts;
/// readers that keep what a font says would give a tab between words.
QString plain(QString name)
{
    if (name.size() == 1 && name.front().unicode() >= 0x09 && name.front().unicode() <= 0x0D)
        return " ";
    return name;
}

/// Renames the glyphs of every font that Qt wrote, by one entry a code, since some readers misread a range that
/// lists its characters.
void namePlainly(QPDF& pdf)
{
    std::set<QPDFObjGen> done;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/Font")
            || !object.getKey("/Subtype").isNameAndEquals("/Type0"))
            continue;
        QPDFObjectHandle map = object.getKey("/ToUnicode");
        if (!map.isStream() || !done.insert(map.getObjGen()).second)
            continue;
        const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
        std::map<uint, QString> names =
            namesOf(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
        for (auto& [code, name] : names)
            name = plain(name);
        if (!names.empty())
            map.replaceStreamData(
                toUnicode(names).toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
}

/// The font of the unseen text: a code for each character, a glyph of no outline for every code. Codes are given as
/// the document's characters come, so that a character beyond the first 65536 has one too.
class UnseenFont {
public:
    /// The codes of some text, one a character, in its order.
    QByteArray codes(const QString& text, qsizetype& count)
    {
        QByteArray codes;
        for (const uint point : text.toUcs4()) {
            // Two bytes name at most 65535 characters; any more read as the replacement character.
            const auto character =
                m_codes.size() < 0xFFFE || m_codes.contains(char32_t(point)) ? char32_t(point) : U'\uFFFD';
            auto [found, added] = m_codes.try_emplace(character, uint(m_codes.size() + 1));
            if (added)
                m_names[found->second] = QString::fromUcs4(&character, 1);
            codes += hex(found->second, 4);
            ++count;
        }
        return codes;
    }

    bool empty() const { return m_codes.empty(); }

    QPDFObjectHandle make(QPDF& pdf) const
    {
        const std::string name = "/HalvorinUnseen";
        // Every code but the first draws the empty glyph.
        std::string glyphs(2 * (m_codes.size() + 1), '\0');
        for (size_t code = 1; code <= m_codes.size(); ++code)
            glyphs[2 * code + 1] = 1;
        QPDFObjectHandle descriptor = QPDFObjectHandle::parse("<< /Type /FontDescriptor /FontName " + name
            + " /Flags 5 /FontBBox [0 -200 500 800] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 "
              "/StemV 80 >>");
        // A TrueType font of one glyph of no ink, half an em wide, besides the glyph for none.
        descriptor.replaceKey("/FontFile2",
            QPDFObjectHandle::newStream(
                &pdf, std::string(reinterpret_cast<const char*>(unseenGlyphs.data()), unseenGlyphs.size())));
        QPDFObjectHandle descendant = QPDFObjectHandle::parse("<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name
            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 >>");
        descendant.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
        descendant.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newStream(&pdf, glyphs));
        QPDFObjectHandle font =
            QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H >>");
        font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({pdf.makeIndirectObject(descendant)}));
        font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, toUnicode(m_names).toStdString()));
        return pdf.makeIndirectObject(font);
    }

private:
    std::map<char32_t, uint> m_codes;
    std::map<uint, QString> m_names;
};

constexpr auto fontName = "/HvUnseen";

/// A line's text: one text object, its characters in their order, each piece of them scaled to the room that it
/// takes, so that readers find the gaps between words where the page shows them.
QByteArray lineText(const HalvorinUnseenLine& line, UnseenFont& font)
{
    const auto string = [](const std::uint16_t* units, size_t length) {
        return QString(reinterpret_cast<const QChar*>(units), qsizetype(length));
    };
    QByteArray text = "BT\n3 Tr\n0 Tc\n0 Tw\n" + QByteArray(fontName) + " " + number(line.size) + " Tf\n";
    const QString actualText = string(line.actualText, line.actualTextLength);
    if (!actualText.isEmpty())
        text += "/Span << /ActualText <FEFF" + utf16Hex(actualText) + "> >> BDC\n";
    double pen = std::numeric_limits<double>::quiet_NaN();
    QByteArray lastScale;
    for (size_t index = 0; index < line.pieceCount; ++index) {
        const HalvorinUnseenPiece& piece = line.pieces[index];
        qsizetype count = 0;
        const QByteArray codes = font.codes(string(piece.text, piece.length), count);
        if (count == 0)
            continue;
        // After a piece, the pen stands where the next one follows on.
        if (!(std::abs(piece.x - pen) < 0.001))
            text += "1 0 0 1 " + number(piece.x) + " " + number(line.y) + " Tm\n";
        // Each glyph is half an em wide. One of no room would stand on the one before, which readers drop.
        const double room = std::max(piece.width, line.size / 1000);
        const QByteArray scale = number(line.size > 0 ? room / (double(count) * line.size / 2) * 100 : 100);
        if (std::exchange(lastScale, scale) != scale)
            text += scale + " Tz\n";
        text += "<" + codes + "> Tj\n";
        pen = piece.x + room;
    }
    return text + (actualText.isEmpty() ? "" : "EMC\n") + "ET\n";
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

/// Reads Qt's document with qpdf, names the glyphs of its fonts plainly, and sets each page's lines in the font of
/// unseen glyphs where the page drew the place of each.
std::optional<QByteArray> laidWithQPDF(const HalvorinUnseenRequest& request, QString& failure)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("the report", request.document, request.documentSize);
        namePlainly(pdf);
        QPDFPageDocumentHelper pageTree(pdf);
        pageTree.pushInheritedAttributesToPage();
        std::vector<QPDFPageObjectHelper> pageObjects = pageTree.getAllPages();
        if (pageObjects.size() != request.pageCount) {
            failure = QString("the document has %1 pages of %2").arg(pageObjects.size()).arg(request.pageCount);
            return std::nullopt;
        }
        // Every page's text first, so that the font has all the characters of the document.
        UnseenFont font;
        std::vector<std::vector<QByteArray>> pageTexts(pageObjects.size());
        for (size_t index = 0; index < pageObjects.size(); ++index) {
            for (size_t line = 0; line < request.pages[index].lineCount; ++line)
                pageTexts[index].push_back(lineText(request.pages[index].lines[line], font));
        }
        const QPDFObjectHandle unseenFont = font.empty() ? QPDFObjectHandle::newNull() : font.make(pdf);
        for (size_t index = 0; index < pageObjects.size(); ++index) {
            const std::vector<QByteArray>& texts = pageTexts[index];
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
            if (texts.empty() && places.empty())
                continue;
            if (!texts.empty()) {
                if (!resources.getKey("/Font").isDictionary())
                    resources.replaceKey("/Font", QPDFObjectHandle::newDictionary());
                resources.getKey("/Font").replaceKey(fontName, unseenFont);
            }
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

char* copied(const QByteArray& bytes)
{
    char* copy = new char[size_t(bytes.size()) + 1];
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()) + 1);
    return copy;
}

} // namespace

} // namespace halvorin::UnseenText

extern "C" Q_DECL_EXPORT std::uint32_t halvorinUnseenText()
{
    static_assert(std::is_same_v<decltype(&halvorinUnseenText), HalvorinUnseenTextInterface>);
    return halvorinUnseenTextVersion;
}

extern "C" Q_DECL_EXPORT HalvorinUnseenResult halvorinLayUnseenText(const HalvorinUnseenRequest* request)
{
    static_assert(std::is_same_v<decltype(&halvorinLayUnseenText), HalvorinLayUnseenText>);
    using namespace halvorin::UnseenText;
    HalvorinUnseenResult result{};
    QString failure;
    if (const std::optional<QByteArray> document = laidWithQPDF(*request, failure)) {
        result.document = copied(*document);
        result.documentSize = size_t(document->size());
    }
    if (!failure.isEmpty())
        result.failure = copied(failure.toUtf8());
    return result;
}

extern "C" Q_DECL_EXPORT void halvorinReleaseUnseenText(HalvorinUnseenResult* result)
{
    static_assert(std::is_same_v<decltype(&halvorinReleaseUnseenText), HalvorinReleaseUnseenText>);
    delete[] result->document;
    delete[] result->failure;
    *result = {};
}
