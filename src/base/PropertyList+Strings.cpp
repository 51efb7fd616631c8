/*
 * Turns a strings file of any of three forms into a property list. `parseStrings` hands binary
 * files to `parseBinary` and texts that begin with "<" to `parseXml`; `StringsReader` parses the
 * others into a map, which the resulting list then owns. The reader moves one index forward
 * through the decoded text, and a single malformed entry refuses the whole file.
 */
#include "base/PropertyList.h"
#include "base/Unicode.h"

#include <QHash>
#include <QStringDecoder>

namespace halvorin {

namespace {

/// The text of a strings file: UTF-16 in either order when it says so by its byte-order mark or by the zero bytes of
/// its first character, and UTF-8 otherwise.
QString decoded(const QByteArray& bytes)
{
    const auto fromUtf16 = [&](QStringConverter::Encoding encoding, qsizetype skip) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return QString(decoder(QByteArrayView(bytes).sliced(skip)));
    };
    if (bytes.startsWith("\xff\xfe"))
        return fromUtf16(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xfe\xff"))
        return fromUtf16(QStringConverter::Utf16BE, 2);
    // Without a mark, a leading quote shows the order: 22 00 is little-endian and 00 22
    // big-endian. A first character with no zero byte leaves the file to be read as UTF-8.
    if (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[0] != 0 && bytes[1] == 0)
        return fromUtf16(QStringConverter::Utf16LE, 0);
    if (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[0] == 0 && bytes[1] != 0)
        return fromUtf16(QStringConverter::Utf16BE, 0);
    return Unicode::fromLossyUtf8(QByteArrayView(bytes).sliced(bytes.startsWith("\xef\xbb\xbf") ? 3 : 0));
}

/// Reads `"key" = "value";` pairs, with the comments, escapes and unquoted words of the old text form.
class StringsReader {
public:
    explicit StringsReader(QStringView text)
        : m_text(text)
    {
    }

    // An empty text, or one of comments alone, gives an empty map rather than nothing. A later
    // pair replaces an earlier one with the same key.
    std::optional<QHash<QString, QString>> pairs()
    {
        QHash<QString, QString> pairs;
        for (skipSpace(); m_at < m_text.size(); skipSpace()) {
            auto key = word();
            skipSpace();
            if (!key)
                return std::nullopt;
            // A key without "=" stands for itself: `"Open";` maps "Open" to "Open".
            std::optional<QString> value = key;
            if (accept(u'=')) {
                skipSpace();
                value = word();
                skipSpace();
            }
            // The semicolon is required after the last pair too.
            if (!value || !accept(u';'))
                return std::nullopt;
            pairs.insert(*key, *value);
        }
        return pairs;
    }

private:
    // Moves on only when the character matches, so a caller can try something else at the same
    // place.
    bool accept(QChar c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    void skipSpace()
    {
        while (m_at < m_text.size()) {
            if (m_text[m_at].isSpace())
                ++m_at;
            else if (m_text.sliced(m_at).startsWith(u"//")) {
                const qsizetype end = m_text.indexOf(u'\n', m_at);
                m_at = end < 0 ? m_text.size() : end + 1;
            } else if (m_text.sliced(m_at).startsWith(u"/*")) {
                const qsizetype end = m_text.indexOf(u"*/", m_at + 2);
                m_at = end < 0 ? m_text.size() : end + 2;
            } else
                return;
        }
    }

    std::optional<QString> word()
    {
        if (accept(u'"'))
            return quoted();
        const qsizetype start = m_at;
        while (m_at < m_text.size() && isWordCharacter(m_text[m_at]))
            ++m_at;
        // An unquoted word needs at least one character, whereas `""` is a valid empty text.
        return m_at > start ? std::optional(m_text.sliced(start, m_at - start).toString()) : std::nullopt;
    }

    // As "/" belongs to words, `a//b` is one word; a comment is recognised only where `skipSpace`
    // runs, between words.
    static bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || QStringView(u"_$+/:.-").contains(c); }

    std::optional<QString> quoted()
    {
        QString text;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (c == u'"')
                return text;
            // A backslash that ends the text has nothing to escape and is taken as it is; the
            // missing quote then fails the word.
            if (c != u'\\' || m_at >= m_text.size()) {
                text.append(c);
                continue;
            }
            const QChar escaped = m_text[m_at++];
            constexpr std::pair<char16_t, char16_t> controls[] = {{u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'},
                {u'a', u'\a'}, {u'b', u'\b'}, {u'f', u'\f'}, {u'v', u'\v'}};
            const auto control = std::ranges::find(controls, escaped.unicode(), &std::pair<char16_t, char16_t>::first);
            if (control != std::end(controls))
                text.append(QChar(control->second));
            else if (escaped == u'U' || escaped == u'u')
                text.append(QChar(char16_t(digits(16, 4))));
            else if (escaped >= u'0' && escaped <= u'7') {
                // Steps back onto the first digit, which is part of the number: `\101` gives 65,
                // the letter "A".
                --m_at;
                text.append(QChar(char16_t(digits(8, 3))));
            } else
                text.append(escaped);
        }
        return std::nullopt;
    }

    /// Up to `most` digits in this base.
    uint digits(int base, int most)
    {
        uint value = 0;
        for (int count = 0; count < most && m_at < m_text.size(); ++count, ++m_at) {
            const int digit = QStringView(u"0123456789abcdef").first(base).indexOf(m_text[m_at].toLower());
            if (digit < 0)
                break;
            value = value * base + digit;
        }
        return value;
    }

    // Only a view: the decoded text must outlive the reader.
    QStringView m_text;
    qsizetype m_at = 0;
};

} // namespace

std::optional<PropertyList> PropertyList::parseStrings(const QByteArray& bytes)
{
    if (bytes.startsWith("bplist0"))
        return parseBinary(bytes);
    const QString text = decoded(bytes);
    // The XML reader gets the original bytes, as it finds their encoding itself.
    if (text.trimmed().startsWith(u'<'))
        return parseXml(bytes);
    auto pairs = StringsReader(text).pairs();
    if (!pairs)
        return std::nullopt;
    return PropertyList([pairs = std::move(*pairs)](const QString& key) -> Value {
        const auto found = pairs.constFind(key);
        // A missing key gives an empty `Value`, which differs from a key whose text is empty.
        return found == pairs.cend() ? Value() : Value(*found);
    });
}

} // namespace halvorin
