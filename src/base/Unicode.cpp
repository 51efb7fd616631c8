#include "base/Unicode.h"

#include <QCollator>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <numeric>

namespace halvorin::Unicode {

namespace {

QString folded(const QString& text)
{
    // Going through upper case expands "ß" to "ss", which Qt's case folding alone does not.
    return canonical(canonical(text).toUpper().toCaseFolded());
}

bool isAscii(const QString& text)
{
    return std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < 0x80; });
}

// UTF-16 puts the surrogates below U+E000..U+FFFF; as code points they lie above.
char32_t codePointRank(QChar unit)
{
    return unit.unicode() + (unit.isSurrogate() ? 0x10000U : 0U);
}

QCollator makeCollator()
{
    // The C locale would sort "é" after "z".
    const QLocale system = QLocale::system().collation();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

const QCollator& localeCollator()
{
    thread_local const QCollator collator = makeCollator();
    return collator;
}

bool isBlank(QChar character)
{
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

} // namespace

QString canonical(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool equivalent(const QString& a, const QString& b)
{
    return a == b || canonical(a) == canonical(b);
}

bool equalIgnoringCase(const QString& a, const QString& b)
{
    return CaselessText(a).matches(b);
}

CaselessText::CaselessText(const QString& text)
    : m_text(text)
    , m_isAscii(isAscii(text))
    , m_folded(m_isAscii ? QString() : folded(text))
{
}

bool CaselessText::matches(const QString& other) const
{
    if (!isAscii(other))
        return folded(other) == (m_isAscii ? m_text.toLower() : m_folded);
    // Folded, an ASCII text is that text in lower case: its length stays.
    if (m_isAscii)
        return m_text.size() == other.size() && m_text.compare(other, Qt::CaseInsensitive) == 0;
    return m_folded.compare(other, Qt::CaseInsensitive) == 0;
}

bool containsIgnoringCase(const QString& text, const QString& part)
{
    // A filter runs this over every row at each keystroke, and most names are ASCII, which needs no folding.
    if (isAscii(text) && isAscii(part))
        return text.contains(part, Qt::CaseInsensitive);
    return folded(text).contains(folded(part));
}

std::weak_ordering compare(const QString& a, const QString& b)
{
    const QString left = canonical(a);
    const QString right = canonical(b);
    return std::lexicographical_compare_three_way(left.begin(), left.end(), right.begin(), right.end(),
        [](QChar x, QChar y) { return codePointRank(x) <=> codePointRank(y); });
}

std::weak_ordering compareInLocale(QStringView a, QStringView b)
{
    return localeCollator().compare(a, b) <=> 0;
}

std::vector<size_t> orderInLocale(const QStringList& texts)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(texts.size()));
    for (const QString& text : texts)
        keys.push_back(localeCollator().sortKey(text));
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::ranges::stable_sort(order, [&](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

QString capitalizingFirst(const QString& text)
{
    const qsizetype length = !text.isEmpty() && text.front().isHighSurrogate() ? 2 : 1;
    return text.left(length).toUpper() + text.mid(length);
}

QString trimmingBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text.toString();
}

QString trimmingWhiteSpace(QStringView text)
{
    return text.trimmed().toString();
}

QString fromLossyUtf8(QByteArrayView bytes)
{
    // QString::fromUtf8 drops a leading byte-order mark, which would make two different names one.
    QString text = QString::fromUtf8(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text.prepend(QChar(QChar::ByteOrderMark));
    return text;
}

std::optional<QString> fromStrictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace halvorin::Unicode
