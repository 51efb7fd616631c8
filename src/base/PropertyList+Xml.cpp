/*
 * Reads the XML form in a single forward pass. `inUtf8` settles the encoding, `XmlReader` follows
 * the structure of the document, and `Scanner` gives it tags and texts while it shortens one view
 * of what is left. Texts and lists of texts directly in the root dictionary are kept, and other
 * values are stepped over and stored as an empty `Value`. Nothing returned at any level means
 * malformed markup and passes up until the document is refused. Tags are views too, so the UTF-8
 * bytes must outlive the whole reading.
 */
#include "base/PropertyList.h"
#include "base/Unicode.h"

#include <QHash>
#include <QStringDecoder>

#include <charconv>
#include <string_view>

namespace halvorin {

namespace {

using std::string_view;

struct Tag {
    enum class Kind { opening, closing, empty };

    Kind kind;
    string_view name;

    // True for an empty element as well, so `<dict/>` is a dictionary without entries and
    // `<string/>` an empty text.
    bool starts(string_view element) const { return kind != Kind::closing && name == element; }
    bool ends(string_view element) const { return kind == Kind::closing && name == element; }
};

QString decoded(string_view utf8)
{
    return Unicode::fromLossyUtf8({utf8.data(), qsizetype(utf8.size())});
}

/// What stands between "&" and ";". Entities that a document declares itself are never expanded.
std::optional<QString> entityText(string_view name)
{
    static constexpr std::pair<string_view, char16_t> named[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [candidate, character] : named) {
        if (name == candidate)
            return QChar(character);
    }
    if (!name.starts_with('#'))
        return std::nullopt;
    const bool isHex = name.starts_with("#x");
    // Both `#x41` and `#65` are left as bare digits here and give "A".
    name.remove_prefix(isHex ? 2 : 1);
    quint32 code = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), code, isHex ? 16 : 10);
    // Refuses a number that is missing, too large for the type, followed by other characters, or
    // beyond the last code point.
    if (error != std::errc() || end != name.data() + name.size() || code > QChar::LastValidCodePoint)
        return std::nullopt;
    // A code point above 0xFFFF becomes two code units.
    return QStringView(QChar::fromUcs4(code)).toString();
}

/// Walks XML in one pass. It is as lenient as the system's own reader, which starts programs from files that a strict
/// parser refuses (control characters, white space before the declaration). Nothing means a malformed document.
class Scanner {
public:
    explicit Scanner(string_view document)
        : m_rest(document)
    {
    }

    /// With only white space, comments and declarations before it.
    std::optional<Tag> nextTag()
    {
        do {
            // When only white space is left, the search finds no position, and the minimum makes
            // the step end at the end of the view.
            m_rest.remove_prefix(std::min(m_rest.find_first_not_of(" \t\r\n"), m_rest.size()));
        } while (skipRemark() || skipDocumentType());
        return takeTag();
    }

    /// The characters of the element that `start` begins.
    std::optional<QString> takeText(const Tag& start)
    {
        QString text;
        if (start.kind == Tag::Kind::empty)
            return text;
        while (true) {
            const auto markup = std::ranges::find_if(m_rest, [](char byte) { return byte == '<' || byte == '&'; });
            // Decoding whole runs keeps the bytes of one character together, since neither "<" nor
            // "&" occurs inside a UTF-8 sequence.
            text += decoded(take(size_t(markup - m_rest.begin())));
            // An "&" that begins no complete entity falls through to `takeTag`, which refuses it.
            if (const auto entity = takeBetween("&", ";")) {
                const auto replacement = entityText(*entity);
                if (!replacement)
                    return std::nullopt;
                text += *replacement;
            } else if (const auto section = takeCharacterData()) {
                // Character data is taken as it stands, so "&amp;" in it is not replaced.
                text += decoded(*section);
            } else if (!skipRemark()) {
                const auto end = takeTag();
                // Only the element's own closing tag may end the text; a nested element or the end
                // of the document makes it malformed.
                return end && end->ends(start.name) ? std::optional(text) : std::nullopt;
            }
        }
    }

    /// Steps over the element that `start` begins, counting its depth and keeping nothing.
    bool skipElement(const Tag& start)
    {
        // Starts at 1 for an opening tag and at 0 for an empty one, which has nothing to step
        // over. Counting instead of recursing keeps deep nesting off the stack.
        for (qsizetype depth = start.kind == Tag::Kind::opening; depth > 0;) {
            take(m_rest.find('<'));
            // Remarks and character data go as a whole, because a "<" inside them begins no tag.
            if (skipRemark() || takeCharacterData())
                continue;
            const auto tag = takeTag();
            if (!tag)
                return false;
            // An empty tag changes nothing. Only the outermost name is compared:
            // `<data><a></b></data>` goes through depths 1, 2, 1 and 0 and is accepted.
            depth += (tag->kind == Tag::Kind::opening) - (tag->kind == Tag::Kind::closing);
            if (depth == 0)
                return tag->name == start.name;
        }
        return start.kind == Tag::Kind::empty;
    }

private:
    string_view take(size_t length)
    {
        const string_view taken = m_rest.substr(0, length);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    // Takes nothing unless both ends are there, so callers can try one form after another. The
    // closing is sought after the opening, so the two never overlap.
    std::optional<string_view> takeBetween(string_view opening, string_view closing)
    {
        const size_t end = m_rest.starts_with(opening) ? m_rest.find(closing, opening.size()) : string_view::npos;
        if (end == string_view::npos)
            return std::nullopt;
        return take(end + closing.size()).substr(opening.size(), end - opening.size());
    }

    std::optional<string_view> takeCharacterData() { return takeBetween("<![CDATA[", "]]>"); }
    bool skipRemark() { return takeBetween("<!--", "-->") || takeBetween("<?", "?>"); }
    bool skipDocumentType() { return m_rest.starts_with("<!DOCTYPE") && takeMarkup(); }

    /// What stands between "<" and its ">", which is not one in quotes or in a document type's square brackets.
    std::optional<string_view> takeMarkup()
    {
        // The character that ends the current quotes or brackets, or 0 outside them. In `<a
        // b=">">` the first ">" is passed over because a quote is awaited.
        char awaited = 0;
        for (size_t index = 1; index < m_rest.size(); ++index) {
            const char byte = m_rest[index];
            if (awaited)
                awaited = byte == awaited ? 0 : awaited;
            else if (byte == '"' || byte == '\'' || byte == '[')
                awaited = byte == '[' ? ']' : byte;
            else if (byte == '>')
                return take(index + 1).substr(1, index - 1);
        }
        return std::nullopt;
    }

    std::optional<Tag> takeTag()
    {
        // Remarks, character data and document types must be taken before this is called, since
        // here they count as malformed.
        if (!m_rest.starts_with('<') || m_rest.starts_with("<!") || m_rest.starts_with("<?"))
            return std::nullopt;
        const auto markup = takeMarkup();
        if (!markup)
            return std::nullopt;
        const bool closes = markup->starts_with('/');
        const string_view name = markup->substr(closes);
        const auto kind = closes ? Tag::Kind::closing : name.ends_with('/') ? Tag::Kind::empty : Tag::Kind::opening;
        // Cutting at white space or "/" drops attributes and the mark of an empty element: `plist
        // version="1.0"` gives "plist", and `string/` gives "string".
        return Tag{kind, name.substr(0, name.find_first_of(" \t\r\n/"))};
    }

    string_view m_rest;
};

/// Without its byte-order mark.
QByteArray inUtf8(const QByteArray& bytes)
{
    // Judged by a byte-order mark or by how a leading "<" is encoded; the encoding that the XML
    // declaration names is not consulted.
    const auto encoding = QStringDecoder::encodingForData(bytes, u'<').value_or(QStringDecoder::Utf8);
    if (encoding == QStringDecoder::Utf8)
        return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    return QString(QStringDecoder(encoding).decode(bytes)).toUtf8();
}

} // namespace

class PropertyList::XmlReader {
public:
    using Entries = QHash<QString, Value>;

    explicit XmlReader(string_view document)
        : m_scanner(document)
    {
    }

    std::optional<Entries> readDocument()
    {
        const auto first = m_scanner.nextTag();
        // A dictionary may also be the root itself, without a `plist` around it.
        if (!first || first->kind != Tag::Kind::opening || first->name != "plist")
            return readDictionary(first);
        const auto entries = readDictionary(m_scanner.nextTag());
        const auto last = m_scanner.nextTag();
        // The closing tag must follow the dictionary directly, and what comes after it is not
        // read.
        return last && last->ends("plist") ? entries : std::nullopt;
    }

private:
    std::optional<Entries> readDictionary(const std::optional<Tag>& start)
    {
        Entries entries;
        const auto readEntry = [&](const Tag& keyTag) {
            // Each step runs only if the one before succeeded, so after a failure the scanner
            // moves no further.
            const auto key = keyTag.starts("key") ? m_scanner.takeText(keyTag) : std::nullopt;
            const auto valueTag = key ? m_scanner.nextTag() : std::nullopt;
            const auto value = valueTag ? readValue(*valueTag) : std::nullopt;
            // A value that was stepped over is present but empty, and its key is stored too. A
            // later entry replaces an earlier one with the same key.
            if (value)
                entries.insert(*key, *value);
            return value.has_value();
        };
        return start && start->starts("dict") && readChildren(*start, readEntry) ? std::optional(entries)
                                                                                 : std::nullopt;
    }

    std::optional<Value> readValue(const Tag& start)
    {
        if (start.starts("array"))
            return readArray(start);
        if (start.starts("string"))
            return m_scanner.takeText(start);
        // Two kinds of nothing: no optional value means malformed, while an empty `Value` means a
        // well-formed element of a kind that is not kept.
        return m_scanner.skipElement(start) ? std::optional(Value()) : std::nullopt;
    }

    std::optional<Value> readArray(const Tag& start)
    {
        QStringList texts;
        qsizetype length = 0;
        bool onlyTexts = true;
        const auto readElement = [&](const Tag& tag) {
            if (!tag.starts("string")) {
                // One element of another kind empties the whole list, but the rest is still read
                // to reach the closing tag.
                onlyTexts = false;
                return m_scanner.skipElement(tag);
            }
            const auto text = m_scanner.takeText(tag);
            // Past the limit texts are no longer kept, yet they are still scanned, so malformed
            // markup after it is noticed.
            if (text && length <= listLengthLimit) {
                texts.append(*text);
                length += text->size() + 1;
            }
            return text.has_value();
        };
        if (!readChildren(start, readElement))
            return std::nullopt;
        return onlyTexts ? Value(texts) : Value();
    }

    bool readChildren(const Tag& start, const auto& readChild)
    {
        // An empty element has no children and no closing tag to wait for, so it succeeds at once.
        while (start.kind == Tag::Kind::opening) {
            const auto tag = m_scanner.nextTag();
            if (tag && tag->ends(start.name))
                break;
            if (!tag || !readChild(*tag))
                return false;
        }
        return true;
    }

    Scanner m_scanner;
};

std::optional<PropertyList> PropertyList::parseXml(const QByteArray& bytes)
{
    // Kept in a variable because the scanner only views these bytes. The entries own their texts
    // and may outlive them.
    const QByteArray document = inUtf8(bytes);
    auto entries = XmlReader({document.constData(), size_t(document.size())}).readDocument();
    if (!entries)
        return std::nullopt;
    return PropertyList([entries = std::move(*entries)](const QString& key) { return entries.value(key); });
}

} // namespace halvorin
