#include "base/ShownName.h"

#include <QChar>

#include <algorithm>
#include <optional>
#include <vector>

namespace halvorin::ShownName {

namespace {

constexpr char32_t zeroWidthNonJoiner = 0x200C;
constexpr char32_t zeroWidthJoiner = 0x200D;
constexpr char32_t popDirectionalFormatting = 0x202C;
constexpr char32_t firstStrongIsolate = 0x2068;
constexpr char32_t popDirectionalIsolate = 0x2069;
constexpr char32_t cancelTag = 0xE007F;

/// A stand-in for any line break or run of blanks while the name is read.
constexpr char32_t blank = U' ';

bool isLineBreak(char32_t c)
{
    return c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isEmbedding(char32_t c)
{
    return c == 0x202A || c == 0x202B || c == 0x202D || c == 0x202E;
}

bool isIsolate(char32_t c)
{
    return c == 0x2066 || c == 0x2067 || c == firstStrongIsolate;
}

bool isTag(char32_t c)
{
    return c >= 0xE0020 && c <= cancelTag;
}

bool isVariationSelector(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

/// Format characters that are drawn: the signs that stand before Arabic, Syriac and Kaithi numbers.
bool isVisibleFormat(char32_t c)
{
    return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891 || c == 0x08E2
        || c == 0x110BD || c == 0x110CD;
}

bool isEmoji(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2300 && c <= 0x23FF)
        || (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x2190 && c <= 0x21FF) || (c >= 0x25A0 && c <= 0x25FF)
        || (c >= 0x2900 && c <= 0x297F) || c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049 || c == 0x2122
        || c == 0x2139 || c == 0x24C2 || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

/// Scripts whose letters join their neighbours or form conjuncts, where ZWJ and ZWNJ choose a shape.
bool isJoiningScript(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Arabic:
    case QChar::Script_Syriac:
    case QChar::Script_Nko:
    case QChar::Script_Mongolian:
    case QChar::Script_PhagsPa:
    case QChar::Script_Mandaic:
    case QChar::Script_Manichaean:
    case QChar::Script_PsalterPahlavi:
    case QChar::Script_Adlam:
    case QChar::Script_HanifiRohingya:
    case QChar::Script_Sogdian:
    case QChar::Script_Chorasmian:
    case QChar::Script_OldUyghur:
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Tibetan:
    case QChar::Script_Myanmar:
    case QChar::Script_Khmer:
    case QChar::Script_Balinese:
    case QChar::Script_Javanese:
    case QChar::Script_Sundanese:
    case QChar::Script_Batak:
    case QChar::Script_Buginese:
    case QChar::Script_Lepcha:
    case QChar::Script_Limbu:
    case QChar::Script_TaiTham:
    case QChar::Script_Brahmi:
    case QChar::Script_Kaithi:
    case QChar::Script_Sharada:
    case QChar::Script_Chakma:
    case QChar::Script_Takri:
    case QChar::Script_Grantha:
    case QChar::Script_Khojki:
    case QChar::Script_Khudawadi:
    case QChar::Script_Mahajani:
    case QChar::Script_Modi:
    case QChar::Script_Siddham:
    case QChar::Script_Tirhuta:
    case QChar::Script_Newa:
    case QChar::Script_Ahom:
    case QChar::Script_Bhaiksuki:
    case QChar::Script_Dogra:
    case QChar::Script_Nandinagari:
    case QChar::Script_MasaramGondi:
    case QChar::Script_GunjalaGondi:
    case QChar::Script_DivesAkuru:
    case QChar::Script_Saurashtra:
    case QChar::Script_SylotiNagri:
    case QChar::Script_Rejang:
    case QChar::Script_Cham:
    case QChar::Script_MeeteiMayek:
    case QChar::Script_Kharoshthi:
    case QChar::Script_Soyombo:
    case QChar::Script_ZanabazarSquare:
    case QChar::Script_Tagalog:
    case QChar::Script_Hanunoo:
    case QChar::Script_Buhid:
    case QChar::Script_Tagbanwa:
    case QChar::Script_Makasar: return true;
    default: return false;
    }
}

bool isMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

/// Whether ZWJ or ZWNJ between these two characters changes how they are drawn.
bool joins(char32_t before, char32_t after, char32_t joiner)
{
    if (joiner == zeroWidthJoiner && isEmoji(before) && isEmoji(after))
        return true;
    const QChar::Script script = QChar::script(before);
    return isJoiningScript(script) && QChar::script(after) == script;
}

std::vector<char32_t> codePoints(QStringView text)
{
    std::vector<char32_t> points;
    points.reserve(size_t(text.size()));
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar unit = text[index];
        if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
            points.push_back(QChar::surrogateToUcs4(unit, text[++index]));
        else
            points.push_back(unit.isSurrogate() ? char32_t(QChar::ReplacementCharacter) : unit.unicode());
    }
    return points;
}

/// Marks the direction controls that close within the text. An isolate's pop also ends the embeddings opened
/// inside it, but those count as left open.
std::vector<bool> closedDirectionControls(const std::vector<char32_t>& points)
{
    std::vector<bool> closed(points.size(), false);
    std::vector<size_t> open;
    for (size_t index = 0; index < points.size(); ++index) {
        const char32_t c = points[index];
        if (isEmbedding(c) || isIsolate(c)) {
            open.push_back(index);
        } else if (c == popDirectionalFormatting) {
            if (!open.empty() && isEmbedding(points[open.back()])) {
                closed[open.back()] = closed[index] = true;
                open.pop_back();
            }
        } else if (c == popDirectionalIsolate) {
            const auto isolate =
                std::find_if(open.rbegin(), open.rend(), [&](size_t at) { return isIsolate(points[at]); });
            if (isolate != open.rend()) {
                closed[*isolate] = closed[index] = true;
                open.erase(std::prev(isolate.base()), open.end());
            }
        }
    }
    return closed;
}

/// The last character that is not a mark, a tag or a variation selector: what ZWJ or a modifier acts on.
std::optional<char32_t> lastBase(const std::vector<char32_t>& text)
{
    for (auto at = text.rbegin(); at != text.rend(); ++at) {
        if (!isTag(*at) && !isVariationSelector(*at) && !(isMark(*at) && QChar::script(*at) == QChar::Script_Inherited))
            return *at;
    }
    return std::nullopt;
}

/// Whether the tags from `index` on end in a cancel tag, as those of a flag do.
bool endsTagSequence(const std::vector<char32_t>& points, size_t index)
{
    while (index < points.size() && isTag(points[index]) && points[index] != cancelTag)
        ++index;
    return index < points.size() && points[index] == cancelTag;
}

QString clean(QStringView text, bool asName)
{
    const std::vector<char32_t> points = codePoints(text);
    const std::vector<bool> closed = closedDirectionControls(points);
    std::vector<char32_t> kept;
    kept.reserve(points.size());

    const auto base = [&kept] { return lastBase(kept); };
    const auto keepBlank = [&] {
        if (!asName)
            kept.push_back(blank);
        else if (!kept.empty() && kept.back() != blank)
            kept.push_back(blank);
    };

    for (size_t index = 0; index < points.size(); ++index) {
        const char32_t c = points[index];
        const auto category = QChar::category(c);
        if (isLineBreak(c) || c == '\t') {
            if (c != '\n' || index == 0 || points[index - 1] != '\r')
                keepBlank();
        } else if (category == QChar::Separator_Space) {
            if (asName)
                keepBlank();
            else
                kept.push_back(c);
        } else if (isEmbedding(c) || isIsolate(c) || c == popDirectionalFormatting || c == popDirectionalIsolate) {
            if (closed[index])
                kept.push_back(c);
        } else if (c == zeroWidthJoiner || c == zeroWidthNonJoiner) {
            // Whether it joins is known once what follows it is known to stay.
            if (base())
                kept.push_back(c);
        } else if (isVariationSelector(c)) {
            if (base() && !QChar::isSpace(kept.back()))
                kept.push_back(c);
        } else if (isTag(c)) {
            const bool continues = !kept.empty() && isTag(kept.back()) && kept.back() != cancelTag;
            const bool starts = !kept.empty() && isEmoji(kept.back()) && endsTagSequence(points, index);
            if (continues || starts)
                kept.push_back(c);
        } else if (category == QChar::Other_Control || (category == QChar::Other_Format && !isVisibleFormat(c))) {
            continue;
        } else {
            kept.push_back(c);
        }
    }
    std::vector<char32_t> joined;
    joined.reserve(kept.size());
    for (size_t index = 0; index < kept.size(); ++index) {
        const char32_t c = kept[index];
        const auto before = lastBase(joined);
        if ((c != zeroWidthJoiner && c != zeroWidthNonJoiner)
            || (before && index + 1 < kept.size() && joins(*before, kept[index + 1], c)))
            joined.push_back(c);
    }
    kept = std::move(joined);
    if (asName) {
        while (!kept.empty() && kept.back() == blank)
            kept.pop_back();
        if (!kept.empty() && kept.front() == blank)
            kept.erase(kept.begin());
    }
    return QString::fromUcs4(kept.data(), qsizetype(kept.size()));
}

/// Characters that are drawn as nothing but are not white space: the Hangul fillers, the blank braille pattern,
/// the Khmer inherent vowels and the grapheme joiner.
bool isDrawnAsNothing(char32_t c)
{
    return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800 || c == 0x17B4 || c == 0x17B5
        || c == 0x034F || (c >= 0x180B && c <= 0x180F) || c == zeroWidthJoiner || c == zeroWidthNonJoiner
        || isVariationSelector(c) || isTag(c);
}

/// Whether a cleaned name could reorder the text around it or be reordered by it.
bool needsIsolation(QStringView name)
{
    for (const char32_t c : codePoints(name)) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI: return true;
        default: break;
        }
    }
    return false;
}

QString isolating(const QString& cleaned)
{
    return QChar(char16_t(firstStrongIsolate)) + cleaned + QChar(char16_t(popDirectionalIsolate));
}

} // namespace

bool showsNothing(const MacText& name)
{
    const std::vector<char32_t> points = codePoints(clean(name.unshown(), true));
    return std::ranges::all_of(points, [](char32_t c) { return QChar::isSpace(c) || isDrawnAsNothing(c); });
}

MacText orFallback(const MacText& name, const MacText& fallback)
{
    return showsNothing(name) ? fallback : name;
}

QString cleaned(const MacText& name)
{
    if (name.isEmpty() || !showsNothing(name))
        return clean(name.unshown(), true);
    // Where nothing else can stand for it, such as a tool server's name, its characters are named.
    QStringList spelled;
    for (const char32_t c : codePoints(name.unshown()))
        spelled.append(QString::asprintf("U+%04X", unsigned(c)));
    return spelled.join(' ');
}

QString isolated(const MacText& name)
{
    return isolating(cleaned(name));
}

QStringList isolated(const std::vector<MacText>& names)
{
    QStringList shown;
    for (const MacText& name : names)
        shown.append(isolated(name));
    return shown;
}

QStringList plain(const std::vector<MacText>& names)
{
    QStringList shown;
    for (const MacText& name : names)
        shown.append(plain(name));
    return shown;
}

QString plain(const MacText& name)
{
    const QString shown = cleaned(name);
    return needsIsolation(shown) ? isolating(shown) : shown;
}

NamedSentence sentence(const MacText& stored, const MacText& name)
{
    const QString& text = stored.unshown();
    const QString& raw = name.unshown();
    if (!raw.isEmpty() && text.startsWith(raw) && text.mid(raw.size()).startsWith(' '))
        return {.name = isolated(name), .rest = clean(QStringView(text).sliced(raw.size()), false)};
    return {.rest = clean(text, false)};
}

NamedSentence withName(const MacText& name, const QString& rest)
{
    return {.name = isolated(name), .rest = clean(rest, false)};
}

QString text(const MacText& stored)
{
    return clean(stored.unshown(), false);
}

} // namespace halvorin::ShownName

namespace halvorin {

QString NamedSentence::plainText() const
{
    const bool isolates = name.size() >= 2 && name.front() == QChar(char16_t(ShownName::firstStrongIsolate))
        && name.back() == QChar(char16_t(ShownName::popDirectionalIsolate));
    if (!isolates)
        return text();
    const QStringView inner = QStringView(name).sliced(1, name.size() - 2);
    return (ShownName::needsIsolation(inner) ? name : inner.toString()) + rest;
}

} // namespace halvorin
