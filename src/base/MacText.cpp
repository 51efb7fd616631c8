#include "base/MacText.h"

#include "base/Unicode.h"

namespace halvorin {

MacText::Forms* MacText::forms() const
{
    if (!m_data)
        return nullptr;
    std::atomic<Forms*>& shared = m_data->forms;
    Forms* known = shared.load(std::memory_order_acquire);
    if (known != nullptr)
        return known;
    // Two threads, with two copies or the same one, may make them at once: the first to store its forms wins, and
    // the other drops its own before it made anything in them.
    auto* made = new Forms;
    if (shared.compare_exchange_strong(known, made, std::memory_order_acq_rel, std::memory_order_acquire))
        return made;
    delete made;
    return known;
}

bool MacText::equivalent(const MacText& other) const
{
    return Unicode::equivalent(characters(), other.characters());
}

MacText MacText::canonical() const
{
    QString form = Unicode::canonical(characters());
    // Most texts are in it already, and their copy keeps what was made of them.
    if (!m_data || form.constData() == m_data->text.constData())
        return *this;
    return MacText(form);
}

Unicode::CaselessText MacText::caseless() const
{
    return Unicode::CaselessText(characters());
}

bool MacText::startsWithIgnoringCase(const QString& ours) const
{
    return characters().startsWith(ours, Qt::CaseInsensitive);
}

MacText MacText::caseFolded() const
{
    return MacText(characters().toCaseFolded());
}

std::weak_ordering MacText::compare(const MacText& other) const
{
    return Unicode::compare(characters(), other.characters());
}

std::weak_ordering MacText::compareInLocale(const MacText& other) const
{
    return Unicode::compareInLocale(characters(), other.characters());
}

std::vector<size_t> MacText::orderInLocale(const QList<MacText>& texts)
{
    QStringList plain;
    plain.reserve(texts.size());
    for (const MacText& text : texts)
        plain.append(text.characters());
    return Unicode::orderInLocale(plain);
}

MacText MacText::capitalizingFirst() const
{
    return MacText(Unicode::capitalizingFirst(characters()));
}

MacText MacText::joined(const QList<MacText>& parts, QChar separator)
{
    QString text;
    for (qsizetype index = 0; index < parts.size(); ++index) {
        if (index > 0)
            text += separator;
        text += parts[index].characters();
    }
    return MacText(text);
}

QList<MacText> MacText::split(QChar separator) const
{
    QList<MacText> parts;
    for (const QStringView part : QStringView(characters()).split(separator))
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
            reinterpret_cast<const char*>(characters().utf16()), characters().size() * qsizetype(sizeof(char16_t)));
        forms->key =
            QString::fromLatin1(units.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    });
    return forms->key;
}

} // namespace halvorin
