#pragma once

#include "base/Unicode.h"

#include <QExplicitlySharedDataPointer>
#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <atomic>
#include <compare>
#include <functional>
#include <mutex>
#include <type_traits>
#include <vector>

namespace halvorin {

/// A text that the Mac or an app wrote: a name, a label, a signer, a path, a process's arguments, a server's name.
/// Its maker chose every character, so it may hold line breaks, direction controls or nothing visible at all. It is
/// kept as it was given, but it is no `QString` and gives none of its characters away: nothing shows it, sends it or
/// writes it out but through `ShownName`, which makes its shown form; only the store's binding and the journal keep
/// it as it is, and only the platform and the readers read it as a path or an identifier. Everything else its callers
/// need it does itself: comparing, ordering, matching, joining and splitting, always into another `MacText`. A copy
/// costs one atomic increment and shares the text and its shown forms, which are made once for each text, whatever
/// thread and whichever copy asks first.
class MacText {
public:
    MacText() = default;
    /// Any text may become one: the danger runs only the other way, from the Mac to a sink. Explicit, so that a text of
    /// Halvorin's own that is made one is seen where it is made, and is not compared with one of the Mac's by mistake.
    explicit MacText(QString text)
        : m_data(text.isEmpty() ? nullptr : new Data(std::move(text)))
    {
    }

    /// A text written in the source, as a test's sample name is.
    template <qsizetype size>
    MacText(const char (&literal)[size])
        : MacText(QString::fromUtf8(literal, size - 1))
    {
    }

    bool isEmpty() const { return !m_data; }
    /// In UTF-16 code units, for the limits on what is kept.
    qsizetype length() const { return characters().size(); }

    /// The same text by the same character codes; records compare their texts by canonical equivalence.
    bool operator==(const MacText& other) const { return m_data == other.m_data || characters() == other.characters(); }
    /// By character codes, so that a text of the Mac's may key a map or a sorted list.
    std::strong_ordering operator<=>(const MacText& other) const
    {
        if (m_data == other.m_data)
            return std::strong_ordering::equal;
        return QString::compare(characters(), other.characters(), Qt::CaseSensitive) <=> 0;
    }

    /// Canonically equivalent: "é" and "e" followed by a combining accent are the same name.
    bool equivalent(const MacText& other) const;
    /// The one spelling (NFC) of all equivalent texts, for keying a map by name.
    MacText canonical() const;
    /// For matching texts of ours ignoring case, as a catalogue's identifiers and names are matched.
    Unicode::CaselessText caseless() const;
    bool startsWithIgnoringCase(const QString& ours) const;
    /// Folded, for keying a set ignoring case.
    MacText caseFolded() const;

    /// Orders by the code points of the canonical form: "Z" before "a", whatever the locale.
    std::weak_ordering compare(const MacText& other) const;
    /// Orders as the user's language does, ignoring case.
    std::weak_ordering compareInLocale(const MacText& other) const;
    /// The places of `texts` in that order, as `Unicode::orderInLocale` gives them.
    static std::vector<size_t> orderInLocale(const QList<MacText>& texts);

    bool startsWith(const MacText& part) const { return characters().startsWith(part.characters()); }
    bool endsWith(const MacText& part) const { return characters().endsWith(part.characters()); }
    /// Against a text of ours, such as u"com.apple.", without making a `MacText` of it.
    bool is(QStringView ours) const { return characters() == ours; }
    bool startsWith(QStringView ours) const { return characters().startsWith(ours); }
    bool startsWith(const QString& ours) const { return characters().startsWith(ours); }
    bool endsWith(QStringView ours) const { return characters().endsWith(ours); }
    bool endsWith(const QString& ours) const { return characters().endsWith(ours); }
    bool contains(const MacText& part) const { return characters().contains(part.characters()); }
    MacText mid(qsizetype position, qsizetype length = -1) const { return MacText(characters().mid(position, length)); }
    MacText chopped(qsizetype length) const { return MacText(characters().chopped(length)); }

    /// The first character in upper case, the rest as it is.
    MacText capitalizingFirst() const;

    /// Anything joined to a text of the Mac's is a text of the Mac's.
    friend MacText operator+(const MacText& a, const MacText& b) { return MacText(a.characters() + b.characters()); }
    static MacText joined(const QList<MacText>& parts, QChar separator);
    QList<MacText> split(QChar separator) const;

    /// The text in a form that keys a view or a row: the same for equal texts, different for different ones, and made
    /// only of ASCII letters, digits, "-" and "_", so that no character of the Mac's reaches a screen through it and
    /// keys joined with any other character cannot run into one another.
    QString key() const;

    /// As the journal keeps it, and back.
    QJsonValue toJson() const { return characters(); }
    static MacText fromJson(const QJsonValue& value) { return MacText(value.toString()); }

private:
    friend struct ShownNameReading;
    friend class Statement;
    /// The platform's and the readers', which hand the text to the system as a path or an identifier.
    friend struct PlatformReading;
    /// The tests', which compare what was kept with what the Mac gave.
    friend struct MacTextInTests;
    friend size_t qHash(const MacText& text, size_t seed = 0) { return qHash(text.characters(), seed); }

    /// What `ShownName` makes of the text, each form made once, by whichever thread asks first.
    struct Forms {
        std::once_flag nameOnce;
        QString cleaned;
        QString isolated;
        QString plain;
        bool showsNothing = false;

        std::once_flag textOnce;
        QString text;

        std::once_flag keyOnce;
        QString key;
    };

    /// The text and its forms, which every copy shares.
    struct Data : QSharedData {
        explicit Data(QString text)
            : text(std::move(text))
        {
        }
        Data(const Data&) = delete;
        ~Data() { delete forms.load(std::memory_order_acquire); }

        const QString text;
        /// Made when first asked for, since most texts are only compared and stored.
        mutable std::atomic<Forms*> forms{nullptr};
    };

    const QString& characters() const { return m_data ? m_data->text : noCharacters; }
    /// The forms, made at the first call on any copy; none for the empty text.
    Forms* forms() const;

    static inline const QString noCharacters;
    /// None for the empty text, so that an empty one costs nothing to make, copy or drop.
    QExplicitlySharedDataPointer<const Data> m_data;
};

/// A reader's text reaches no sink by itself, and a sentence that joins it is the Mac's text too.
static_assert(!std::is_convertible_v<MacText, QString>);
static_assert(!std::is_constructible_v<QString, MacText>);
static_assert(!std::is_convertible_v<MacText, QStringView>);
static_assert(std::is_same_v<decltype(MacText(QString()) + MacText()), MacText>);
static_assert(std::is_same_v<decltype("in " + MacText()), MacText>);
/// A text of Halvorin's own becomes one only where it is made one in so many words.
static_assert(!std::is_convertible_v<QString, MacText>);

/// For sorting texts of the Mac's, as `Unicode::less` and `Unicode::lessInLocale` sort texts.
namespace MacOrder {
inline constexpr auto less = [](const MacText& a, const MacText& b) { return a.compare(b) < 0; };
inline constexpr auto lessInLocale = [](const MacText& a, const MacText& b) { return a.compareInLocale(b) < 0; };
} // namespace MacOrder

} // namespace halvorin

template <>
struct std::hash<halvorin::MacText> {
    size_t operator()(const halvorin::MacText& text) const noexcept { return qHash(text, 0); }
};
