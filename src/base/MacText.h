#pragma once

#include <QHashFunctions>
#include <QString>

#include <compare>
#include <functional>
#include <type_traits>

namespace halvorin {

/// A text that the Mac or an app wrote: a name, a label, a signer, a server's or a process's name. Its maker chose
/// every character, so it may hold line breaks, direction controls or nothing visible at all. It is kept as it was
/// given, but it is no `QString`: nothing shows it, sends it or writes it out but through `ShownName`, which makes
/// its shown form. Comparing it, storing it or matching it against a catalogue reads it through `unshown`.
class MacText {
public:
    MacText() = default;
    /// Any text may become one: the danger runs only the other way, from the Mac to a sink.
    MacText(QString text)
        : m_text(std::move(text))
    {
    }

    /// A text written in the source, as a test's sample name is.
    template <qsizetype size>
    MacText(const char (&literal)[size])
        : m_text(QString::fromUtf8(literal, size - 1))
    {
    }

    /// The text as the Mac gave it. Never for showing: a sentence takes the text from `ShownName`.
    const QString& unshown() const { return m_text; }

    bool isEmpty() const { return m_text.isEmpty(); }

    /// The same text by the same character codes; records compare their texts by canonical equivalence.
    bool operator==(const MacText&) const = default;
    /// By character codes, so that a text of the Mac's may key a map or a sorted list.
    std::strong_ordering operator<=>(const MacText& other) const
    {
        return QString::compare(m_text, other.m_text, Qt::CaseSensitive) <=> 0;
    }

private:
    QString m_text;
};

inline size_t qHash(const MacText& text, size_t seed = 0)
{
    return qHash(text.unshown(), seed);
}

/// A reader's text reaches no sink by itself.
static_assert(!std::is_convertible_v<MacText, QString>);
static_assert(!std::is_constructible_v<QString, MacText>);

} // namespace halvorin

template <>
struct std::hash<halvorin::MacText> {
    size_t operator()(const halvorin::MacText& text) const noexcept { return qHash(text); }
};
