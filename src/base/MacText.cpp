#include "base/MacText.h"

#include "base/Unicode.h"

namespace halvorin {

MacText::MacText(QString text)
    : m_text(std::move(text))
    , m_forms(m_text.isEmpty() ? nullptr : std::make_shared<Forms>())
{
}

bool MacText::equivalent(const MacText& other) const
{
    return Unicode::equivalent(m_text, other.m_text);
}

MacText MacText::canonical() const
{
    return Unicode::canonical(m_text);
}

bool MacText::equalIgnoringCase(const QString& ours) const
{
    return Unicode::equalIgnoringCase(m_text, ours);
}

Unicode::CaselessText MacText::caseless() const
{
    return Unicode::CaselessText(m_text);
}

bool MacText::startsWithIgnoringCase(const QString& ours) const
{
    return m_text.startsWith(ours, Qt::CaseInsensitive);
}

MacText MacText::caseFolded() const
{
    return m_text.toCaseFolded();
}

std::weak_ordering MacText::compare(const MacText& other) const
{
    return Unicode::compare(m_text, other.m_text);
}

std::weak_ordering MacText::compareInLocale(const MacText& other) const
{
    return Unicode::compareInLocale(m_text, other.m_text);
}

std::vector<size_t> MacText::orderInLocale(const QList<MacText>& texts)
{
    QStringList plain;
    plain.reserve(texts.size());
    for (const MacText& text : texts)
        plain.append(text.m_text);
    return Unicode::orderInLocale(plain);
}

MacText MacText::capitalizingFirst() const
{
    return Unicode::capitalizingFirst(m_text);
}

MacText MacText::joined(const QList<MacText>& parts, QChar separator)
{
    QString text;
    for (qsizetype index = 0; index < parts.size(); ++index) {
        if (index > 0)
            text += separator;
        text += parts[index].m_text;
    }
    return text;
}

QList<MacText> MacText::split(QChar separator) const
{
    QList<MacText> parts;
    for (const QStringView part : QStringView(m_text).split(separator))
        parts.append(part.toString());
    return parts;
}

QString MacText::key() const
{
    if (!m_forms)
        return {};
    std::call_once(m_forms->keyOnce, [this] {
        // Its code units, not UTF-8, which would make every unpaired surrogate the same.
        const QByteArray units(
            reinterpret_cast<const char*>(m_text.utf16()), m_text.size() * qsizetype(sizeof(char16_t)));
        m_forms->key =
            QString::fromLatin1(units.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    });
    return m_forms->key;
}

} // namespace halvorin
