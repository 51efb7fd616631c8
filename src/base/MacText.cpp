#include "base/MacText.h"

#include "base/Unicode.h"

namespace halvorin {

void MacText::release(Forms* forms)
{
    if (forms->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete forms;
}

MacText::Forms* MacText::forms() const
{
    Forms* known = m_forms.load(std::memory_order_acquire);
    if (known != nullptr || m_text.isEmpty())
        return known;
    // Two threads may make them at once; the first to store its forms wins, and the other's go.
    auto* made = new Forms;
    if (m_forms.compare_exchange_strong(known, made, std::memory_order_acq_rel, std::memory_order_acquire))
        return made;
    delete made;
    return known;
}

bool MacText::equivalent(const MacText& other) const
{
    return Unicode::equivalent(m_text, other.m_text);
}

MacText MacText::canonical() const
{
    return MacText(Unicode::canonical(m_text));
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
    return MacText(m_text.toCaseFolded());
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
    return MacText(Unicode::capitalizingFirst(m_text));
}

MacText MacText::joined(const QList<MacText>& parts, QChar separator)
{
    QString text;
    for (qsizetype index = 0; index < parts.size(); ++index) {
        if (index > 0)
            text += separator;
        text += parts[index].m_text;
    }
    return MacText(text);
}

QList<MacText> MacText::split(QChar separator) const
{
    QList<MacText> parts;
    for (const QStringView part : QStringView(m_text).split(separator))
        parts.append(MacText(part.toString()));
    return parts;
}

QString MacText::key() const
{
    Forms* const forms = this->forms();
    if (forms == nullptr)
        return {};
    std::call_once(forms->keyOnce, [&] {
        // Its code units, not UTF-8, which would make every unpaired surrogate the same.
        const QByteArray units(
            reinterpret_cast<const char*>(m_text.utf16()), m_text.size() * qsizetype(sizeof(char16_t)));
        forms->key =
            QString::fromLatin1(units.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    });
    return forms->key;
}

} // namespace halvorin
