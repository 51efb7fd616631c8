#include "base/ShownName.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace halvorin {

/// The one place where a `MacText`'s characters become shown text.
struct ShownNameReading {
    using Forms = MacText::Forms;
    static const QString& characters(const MacText& text) { return text.characters(); }
    static Forms* forms(const MacText& text) { return text.forms(); }
};

namespace ShownName {

namespace {

constexpr char32_t zeroWidthJoiner = 0x200D;
constexpr char32_t firstStrongIsolate = 0x2068;
constexpr char32_t popDirectionalIsolate = 0x2069;
constexpr char32_t cancelTag = 0xE007F;
/// Drawn as nothing, though Unicode counts it a symbol like any other braille pattern.
constexpr char32_t blankBraille = 0x2800;

/// A stand-in for any line break or run of blanks while the name is read.
constexpr char32_t blank = U' ';

bool has(char32_t c, UProperty property)
{
    return u_hasBinaryProperty(UChar32(c), property);
}

int category(char32_t c)
{
    return u_charType(UChar32(c));
}

UScriptCode script(char32_t c)
{
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode code = uscript_getScript(UChar32(c), &error);
    return U_SUCCESS(error) ? code : USCRIPT_UNKNOWN;
}

bool isLineBreak(char32_t c)
{
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_LINE_BREAK)) {
    case U_LB_MANDATORY_BREAK:
    case U_LB_CARRIAGE_RETURN:
    case U_LB_LINE_FEED:
    case U_LB_NEXT_LINE: return true;
    default: return false;
    }
}

bool isMark(char32_t c)
{
    const int kind = category(c);
    return kind == U_NON_SPACING_MARK || kind == U_COMBINING_SPACING_MARK || kind == U_ENCLOSING_MARK;
}

bool isEmbedding(char32_t c)
{
    switch (u_charDirection(UChar32(c))) {
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE: return true;
    default: return false;
    }
}

bool isIsolate(char32_t c)
{
    switch (u_charDirection(UChar32(c))) {
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE: return true;
    default: return false;
    }
}

bool isPopOfEmbedding(char32_t c)
{
    return u_charDirection(UChar32(c)) == U_POP_DIRECTIONAL_FORMAT;
}

bool isPopOfIsolate(char32_t c)
{
    return u_charDirection(UChar32(c)) == U_POP_DIRECTIONAL_ISOLATE;
}

bool isTag(char32_t c)
{
    return ublock_getCode(UChar32(c)) == UBLOCK_TAGS;
}

/// What a modifier, a selector or a joiner acts on: a pictograph or a letter, not a sign that only changes another.
bool isModifier(char32_t c)
{
    return isTag(c) || has(c, UCHAR_VARIATION_SELECTOR) || has(c, UCHAR_EMOJI_MODIFIER)
        || (isMark(c) && script(c) == USCRIPT_INHERITED);
}

bool isPictograph(char32_t c)
{
    return has(c, UCHAR_EXTENDED_PICTOGRAPHIC);
}

/// A format character that only a script of its own uses, to choose a shape or to compose its signs: the Mongolian
/// vowel separator, the hieroglyphs' quadrat controls. Joiners belong to every script.
bool isScriptControl(char32_t c)
{
    return category(c) == U_FORMAT_CHAR && !has(c, UCHAR_PREPENDED_CONCATENATION_MARK) && !has(c, UCHAR_BIDI_CONTROL)
        && script(c) > USCRIPT_INHERITED;
}

/// A letter that is drawn as blank space: the Hangul fillers.
bool isFiller(char32_t c)
{
    return u_isalpha(UChar32(c)) && has(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

/// Whether a character is drawn as something of its own, which a person can see and tell apart: a letter, a digit,
/// a sign, a pictograph, a character that a newer Unicode assigns. Not a blank, a mark, a filler or what is drawn as
/// nothing.
bool isVisibleBase(char32_t c)
{
    if (c == blankBraille || u_isUWhiteSpace(UChar32(c)) || has(c, UCHAR_NONCHARACTER_CODE_POINT))
        return false;
    switch (category(c)) {
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_CONTROL_CHAR:
    case U_SURROGATE:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR: return false;
    case U_FORMAT_CHAR: return has(c, UCHAR_PREPENDED_CONCATENATION_MARK);
    default: return !has(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

/// Whether ZWJ or ZWNJ between these two characters changes how they are drawn: between two pictographs it makes one
/// emoji; between two letters of one script it chooses their joined or conjunct forms, in a script whose letters join
/// (Arabic, Syriac, Mongolian…) or form conjuncts (Devanagari, Sinhala, Khmer…).
bool joins(char32_t before, char32_t after, char32_t joiner)
{
    if (joiner == zeroWidthJoiner && isPictograph(before) && isPictograph(after))
        return true;
    const UScriptCode own = script(before);
    if (own <= USCRIPT_INHERITED || script(after) != own)
        return false;
    const auto joinsNeighbours = [](char32_t c) {
        return u_getIntPropertyValue(UChar32(c), UCHAR_JOINING_TYPE) != U_JT_NON_JOINING
            || u_getIntPropertyValue(UChar32(c), UCHAR_INDIC_SYLLABIC_CATEGORY) != U_INSC_OTHER;
    };
    return joinsNeighbours(before) || joinsNeighbours(after);
}

/// Whether a script's own control stands between two characters of its script.
bool shapes(char32_t before, char32_t after, char32_t control)
{
    const UScriptCode own = script(control);
    return script(before) == own && script(after) == own;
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
        if (c < 0x2000)
            continue;
        if (isEmbedding(c) || isIsolate(c)) {
            open.push_back(index);
        } else if (isPopOfEmbedding(c)) {
            if (!open.empty() && isEmbedding(points[open.back()])) {
                closed[open.back()] = closed[index] = true;
                open.pop_back();
            }
        } else if (isPopOfIsolate(c)) {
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

/// The last character that is not a modifier: what ZWJ, a selector or a mark acts on.
std::optional<char32_t> lastBase(const std::vector<char32_t>& text)
{
    for (auto at = text.rbegin(); at != text.rend(); ++at) {
        if (!isModifier(*at))
            return *at;
    }
    return std::nullopt;
}

/// Whether a mark that comes now has something to sit on: a visible character since the last blank.
bool hasBaseForMark(const std::vector<char32_t>& kept)
{
    for (auto at = kept.rbegin(); at != kept.rend(); ++at) {
        if (*at == blank)
            return false;
        if (isVisibleBase(*at))
            return true;
    }
    return false;
}

/// Whether the tags from `index` on end in a cancel tag, as those of a flag do.
bool endsTagSequence(const std::vector<char32_t>& points, size_t index)
{
    while (index < points.size() && isTag(points[index]) && points[index] != cancelTag)
        ++index;
    return index < points.size() && points[index] == cancelTag;
}

/// Printable ASCII with single spaces inside, which cleaning leaves as it is.
bool isPlainAscii(QStringView text, bool asName)
{
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        if (unit == ' ') {
            if (asName && (index == 0 || index + 1 == text.size() || text[index + 1] == u' '))
                return false;
        } else if (unit < 0x21 || unit > 0x7E) {
            return false;
        }
    }
    return true;
}

QString clean(QStringView text, bool asName)
{
    if (isPlainAscii(text, asName))
        return text.toString();
    const std::vector<char32_t> points = codePoints(text);
    const std::vector<bool> closed = closedDirectionControls(points);
    std::vector<char32_t> kept;
    kept.reserve(points.size());

    const auto keepBlank = [&](char32_t as) {
        if (!asName)
            kept.push_back(as);
        else if (!kept.empty() && kept.back() != blank)
            kept.push_back(blank);
    };

    for (size_t index = 0; index < points.size(); ++index) {
        const char32_t c = points[index];
        if (isLineBreak(c) || c == '\t') {
            if (c != '\n' || index == 0 || points[index - 1] != '\r')
                keepBlank(blank);
        } else if (category(c) == U_SPACE_SEPARATOR) {
            keepBlank(c);
        } else if (isFiller(c)) {
            keepBlank(blank);
        } else if (isEmbedding(c) || isIsolate(c) || isPopOfEmbedding(c) || isPopOfIsolate(c)) {
            if (closed[index])
                kept.push_back(c);
        } else if (has(c, UCHAR_JOIN_CONTROL) || isScriptControl(c)) {
            // Whether it joins is known once what follows it is known to stay.
            if (lastBase(kept))
                kept.push_back(c);
        } else if (has(c, UCHAR_VARIATION_SELECTOR)) {
            if (lastBase(kept) && kept.back() != blank)
                kept.push_back(c);
        } else if (isTag(c)) {
            const bool continues = !kept.empty() && isTag(kept.back()) && kept.back() != cancelTag;
            const bool starts = !kept.empty() && isPictograph(kept.back()) && endsTagSequence(points, index);
            if (continues || starts)
                kept.push_back(c);
        } else if (isMark(c)) {
            if (hasBaseForMark(kept) && !has(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
                kept.push_back(c);
        } else if (has(c, UCHAR_PREPENDED_CONCATENATION_MARK)) {
            kept.push_back(c);
        } else if (category(c) == U_CONTROL_CHAR || category(c) == U_FORMAT_CHAR
            || has(c, UCHAR_NONCHARACTER_CODE_POINT) || has(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
            continue;
        } else {
            kept.push_back(c);
        }
    }
    // A joiner or a script's control stays only between what it acts on, and whether what follows it stays is known
    // first when the controls are weighed from the end.
    const auto isControl = [](char32_t c) { return has(c, UCHAR_JOIN_CONTROL) || isScriptControl(c); };
    std::vector<bool> stays(kept.size(), true);
    for (size_t index = kept.size(); index-- > 0;) {
        const char32_t c = kept[index];
        if (!isControl(c))
            continue;
        size_t next = index + 1;
        while (next < kept.size() && !stays[next])
            ++next;
        std::optional<char32_t> before;
        for (size_t at = index; at-- > 0 && !before;) {
            if (!isModifier(kept[at]) && !isControl(kept[at]))
                before = kept[at];
        }
        stays[index] = before && next < kept.size() && !isControl(kept[next])
            && (has(c, UCHAR_JOIN_CONTROL) ? joins(*before, kept[next], c) : shapes(*before, kept[next], c));
    }
    std::vector<char32_t> joined;
    joined.reserve(kept.size());
    for (size_t index = 0; index < kept.size(); ++index) {
        if (stays[index])
            joined.push_back(kept[index]);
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

/// Whether a cleaned name could reorder the text around it or be reordered by it.
bool needsIsolation(QStringView name)
{
    for (const char32_t c : codePoints(name)) {
        if (c < 0x0590)
            continue;
        switch (u_charDirection(UChar32(c))) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_ARABIC_NUMBER:
        case U_LEFT_TO_RIGHT_EMBEDDING:
        case U_LEFT_TO_RIGHT_OVERRIDE:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_OVERRIDE:
        case U_POP_DIRECTIONAL_FORMAT:
        case U_LEFT_TO_RIGHT_ISOLATE:
        case U_RIGHT_TO_LEFT_ISOLATE:
        case U_FIRST_STRONG_ISOLATE:
        case U_POP_DIRECTIONAL_ISOLATE: return true;
        default: break;
        }
    }
    return false;
}

QString isolating(const QString& cleaned)
{
    return QChar(char16_t(firstStrongIsolate)) + cleaned + QChar(char16_t(popDirectionalIsolate));
}

/// A name that shows nothing, where no fallback stood in for it, such as a tool server's name, is named by its
/// characters.
QString spelledOut(const QString& raw)
{
    QStringList spelled;
    for (const char32_t c : codePoints(raw))
        spelled.append(QString::asprintf("U+%04X", unsigned(c)));
    return spelled.join(' ');
}

using Forms = ShownNameReading::Forms;

void makeNameForms(const QString& raw, Forms& forms)
{
    const QString cleaned = clean(raw, true);
    forms.showsNothing = std::ranges::none_of(codePoints(cleaned), isVisibleBase);
    forms.cleaned = raw.isEmpty() || !forms.showsNothing ? cleaned : spelledOut(raw);
    forms.isolated = isolating(forms.cleaned);
    forms.plain = needsIsolation(forms.cleaned) ? forms.isolated : forms.cleaned;
}

/// The forms of a name, made at the first call for that text and kept with it.
const Forms& nameForms(const MacText& name)
{
    static const Forms* const empty = [] {
        auto* forms = new Forms;
        makeNameForms({}, *forms);
        return forms;
    }();
    Forms* forms = ShownNameReading::forms(name);
    if (forms == nullptr)
        return *empty;
    std::call_once(forms->nameOnce, [&] { makeNameForms(ShownNameReading::characters(name), *forms); });
    return *forms;
}

} // namespace

bool showsNothing(const MacText& name)
{
    return nameForms(name).showsNothing;
}

MacText orFallback(const MacText& name, const MacText& fallback)
{
    return showsNothing(name) ? fallback : name;
}

QString cleaned(const MacText& name)
{
    return nameForms(name).cleaned;
}

QString isolated(const MacText& name)
{
    return nameForms(name).isolated;
}

QString plain(const MacText& name)
{
    return nameForms(name).plain;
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

NamedSentence sentence(const MacText& stored, const MacText& name)
{
    const QString& whole = ShownNameReading::characters(stored);
    const QString& raw = ShownNameReading::characters(name);
    if (!raw.isEmpty() && whole.startsWith(raw) && whole.mid(raw.size()).startsWith(' '))
        return {.name = isolated(name), .rest = clean(QStringView(whole).sliced(raw.size()), false)};
    return {.rest = text(stored)};
}

NamedSentence withName(const MacText& name, const QString& rest)
{
    return {.name = isolated(name), .rest = clean(rest, false)};
}

QString text(const MacText& stored)
{
    Forms* forms = ShownNameReading::forms(stored);
    if (forms == nullptr)
        return {};
    std::call_once(forms->textOnce, [&] { forms->text = clean(ShownNameReading::characters(stored), false); });
    return forms->text;
}

} // namespace ShownName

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
