#pragma once

#include <QHash>
#include <QRawFont>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace halvorin::kit {

/// Finds the faces that draw a text: the kit's own three (`Brand::Fonts`), and for every other script the installed
/// face that fontconfig has for it. Each scene has one, which the windows that it opens share; a document of printed
/// pages may hand one to all its pages. What it learns of a face it keeps while it lives. Main thread only.
class FontResolver {
public:
    /// The variation selector that asks for a symbol's text style, where an emoji would be drawn otherwise.
    static constexpr char32_t textStyle = 0xFE0E;

    FontResolver() = default;
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    /// The families to ask, in this order, for the characters of `text`: `face`, then the face of each other script in
    /// the text and of each symbol that asks for its text style (U+FE0E), then emoji. Each is looked up once.
    QStringList families(const QString& face, QStringView text);

    /// The installed face that draws `character` and is made for the fewest languages, sans before serif; empty when no
    /// face has it.
    QString faceFor(char32_t character);

    /// Whether `family`'s face draws `character`.
    bool draws(const QString& family, char32_t character);

    /// How much larger than asked a colour emoji must be drawn to take the width that its font gives it.
    double emojiScale();

    struct Extents {
        double ascent = 0;
        double descent = 0;
    };
    /// How far the face of `font` reaches above and below its baseline, read once for each family, size and weight.
    Extents extents(const QFont& font);

    /// The box of a glyph's ink, from its origin; empty for a glyph without ink. Read once for each glyph of each font,
    /// since reading it loads the glyph.
    QRectF ink(const QRawFont& font, quint32 glyph);

    /// What the kit's text layouts keep of the texts that they shaped with these faces, for a text that is laid out
    /// again. It is made by its first user and goes with the resolver, or when it is dropped.
    std::shared_ptr<void>& shapedTexts() { return m_shapedTexts; }

private:
    const QRawFont& rawFont(const QString& family);

    QHash<QString, QRawFont> m_fonts;
    QHash<int, QString> m_faces;
    /// For symbols asked for in text style.
    QHash<char32_t, QString> m_symbolFaces;
    std::optional<double> m_emojiScale;
    std::map<std::tuple<QString, int, int>, Extents> m_extents;
    QHash<std::pair<QRawFont, quint32>, QRectF> m_ink;
    std::shared_ptr<void> m_shapedTexts;
};

} // namespace halvorin::kit
