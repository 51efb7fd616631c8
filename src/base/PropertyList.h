#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace halvorin {

/// The top-level texts and lists of texts of an XML or binary property list.
///
/// Any program can write the files that this reads. Every other value is stepped over without recursion or expansion,
/// so time and memory follow the size of the file, however deep or self-sharing its values are. Of two equal keys the
/// later one counts. What is not valid Unicode becomes U+FFFD.
class PropertyList {
public:
    /// A list ends with the text that takes it past this many characters, each text counting one more than its length.
    /// A small binary file can name one long text a million times; no command line may be this long.
    static constexpr qsizetype listLengthLimit = 1 << 20;

    /// Nothing when the bytes are no property list, or when its root is no dictionary.
    static std::optional<PropertyList> parse(const QByteArray& bytes);
    /// The same for a strings file, which may also hold `"key" = "value";` pairs as UTF-8 or UTF-16 text.
    static std::optional<PropertyList> parseStrings(const QByteArray& bytes);

    /// Nothing when the key is missing or its value is not a text.
    std::optional<QString> text(const QString& key) const;
    /// Nothing when the key is missing, its value is not a list, or an element is not a text.
    std::optional<QStringList> texts(const QString& key) const;

private:
    using Value = std::variant<std::monostate, QString, QStringList>;
    using Lookup = std::function<Value(const QString& key)>;
    class BinaryReader;
    class XmlReader;

    explicit PropertyList(Lookup lookup);

    static std::optional<PropertyList> parseBinary(const QByteArray& bytes);
    static std::optional<PropertyList> parseXml(const QByteArray& bytes);

    Lookup m_lookup;
};

} // namespace halvorin
