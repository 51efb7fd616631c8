/*
 * Chooses the binary or XML parser by the leading bytes, then answers each query through the
 * stored lookup and repairs the text on its way out.
 */
#include "base/PropertyList.h"

namespace halvorin {

namespace {

QString replacingLoneSurrogates(QString text)
{
    // The trip through UTF-32 turns each unpaired surrogate into U+FFFD; valid text skips it.
    return text.isValidUtf16() ? text : QString::fromStdU32String(text.toStdU32String());
}

} // namespace

PropertyList::PropertyList(Lookup lookup)
    : m_lookup(std::move(lookup))
{
}

std::optional<PropertyList> PropertyList::parse(const QByteArray& bytes)
{
    // Empty input goes to the XML parser too.
    return bytes.startsWith("bplist0") ? parseBinary(bytes) : parseXml(bytes);
}

std::optional<QString> PropertyList::text(const QString& key) const
{
    const Value value = m_lookup(key);
    const auto* text = std::get_if<QString>(&value);
    return text ? std::optional(replacingLoneSurrogates(*text)) : std::nullopt;
}

std::optional<QStringList> PropertyList::texts(const QString& key) const
{
    Value value = m_lookup(key);
    auto* texts = std::get_if<QStringList>(&value);
    if (!texts)
        return std::nullopt;
    for (QString& text : *texts)
        text = replacingLoneSurrogates(text);
    // `texts` points into the local variant, so without the move the list would be copied.
    return std::move(*texts);
}

} // namespace halvorin
