#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <compare>
#include <optional>
#include <vector>

/// The rules by which Halvorin compares, orders and cleans texts. All of them may be used on any thread.
namespace halvorin::Unicode {

/// The one spelling (NFC) shared by all canonically equivalent texts.
QString canonical(const QString& text);
/// "é" is equivalent to "e" followed by a combining accent.
bool equivalent(const QString& a, const QString& b);
bool equalIgnoringCase(const QString& a, const QString& b);
/// A text to compare, ignoring case, with many others: it is folded once, and an ASCII text is not folded at all.
class CaselessText {
public:
    explicit CaselessText(const QString& text);
    /// `equalIgnoringCase(text, other)`.
    bool matches(const QString& other) const;

private:
    QString m_text;
    bool m_isAscii;
    /// Empty while the text is ASCII.
    QString m_folded;
};
/// Accents count, letter case does not. Every text contains the empty text.
bool containsIgnoringCase(const QString& text, const QString& part);

/// Orders by the code points of the canonical form: "Z" before "a", whatever the locale.
std::weak_ordering compare(const QString& a, const QString& b);
inline constexpr auto less = [](const QString& a, const QString& b) { return compare(a, b) < 0; };

/// Orders as the user's language does, ignoring case: "Acrobat", "adobe", "Éclair", "Finder".
std::weak_ordering compareInLocale(QStringView a, QStringView b);
inline constexpr auto lessInLocale = [](QStringView a, QStringView b) { return compareInLocale(a, b) < 0; };
/// The places of `texts` in that order, equal texts in the order they come. Each text is collated once, where a sort by
/// `lessInLocale` collates two texts at every comparison.
std::vector<size_t> orderInLocale(const QStringList& texts);

/// The first character in upper case, the rest as it is.
QString capitalizingFirst(const QString& text);

/// Without spaces and tabs at its ends; line breaks stay.
QString trimmingBlanks(QStringView text);
/// Without spaces, tabs and line breaks at its ends.
QString trimmingWhiteSpace(QStringView text);

/// Invalid bytes become U+FFFD. Nothing is dropped, not even a leading byte-order mark.
QString fromLossyUtf8(QByteArrayView bytes);
/// Nothing when the bytes are not valid UTF-8.
std::optional<QString> fromStrictUtf8(QByteArrayView bytes);

} // namespace halvorin::Unicode
