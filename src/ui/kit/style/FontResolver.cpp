#include "ui/kit/style/FontResolver.h"

#include "ui/kit/style/Brand.h"
#include "ui/kit/style/FontFile.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLocale>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace halvorin::kit {

namespace {

/// Faces name their design: "Sans", "Serif", or neither (a looped or a calligraphic face).
int designRank(const QString& family)
{
    const QStringList words = family.split(' ');
    return words.contains("Sans") ? 0 : words.contains("Serif") ? 2 : 1;
}

struct Candidate {
    QString family;
    QString style;
    QString file;
    int rank = 0;
    int languages = 0;
};

/// The faces that have `character`, in the order in which the system prefers them for the reader's language: this is
/// what puts the reader's regional face of a font first.
std::vector<Candidate> facesWith(char32_t character)
{
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    const QByteArray language = QLocale::system().bcp47Name().toLower().toUtf8();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);

    std::vector<Candidate> candidates;
    for (int index = 0; sorted != nullptr && index < sorted->nfont; ++index) {
        const FcPattern* font = sorted->fonts[index];
        FcCharSet* characters = nullptr;
        FcChar8* family = nullptr;
        FcChar8* style = nullptr;
        FcChar8* file = nullptr;
        FcLangSet* languages = nullptr;
        FcBool color = FcFalse;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch
            || !FcCharSetHasChar(characters, character)
            || FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch
            || FcPatternGetString(font, FC_STYLE, 0, &style) != FcResultMatch
            || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch
            || (FcPatternGetBool(font, FC_COLOR, 0, &color) == FcResultMatch && color))
            continue;
        int count = 0;
        if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch) {
            FcStrSet* names = FcLangSetGetLangs(languages);
            FcStrList* list = FcStrListCreate(names);
            while (FcStrListNext(list) != nullptr)
                ++count;
            FcStrListDone(list);
            FcStrSetDestroy(names);
        }
        const auto text = [](const FcChar8* string) {
            return QString::fromUtf8(reinterpret_cast<const char*>(string));
        };
        candidates.push_back({text(family), text(style), text(file), designRank(text(family)), count});
    }
    if (sorted != nullptr)
        FcFontSetDestroy(sorted);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return candidates;
}

} // namespace

const QRawFont& FontResolver::rawFont(const QString& family)
{
    auto found = m_fonts.find(family);
    if (found == m_fonts.end())
        found = m_fonts.insert(family, QRawFont::fromFont(QFont(family)));
    return *found;
}

bool FontResolver::draws(const QString& family, char32_t character)
{
    return rawFont(family).supportsCharacter(character);
}

FontResolver::Extents FontResolver::extents(const QFont& font)
{
    const auto key = std::tuple(font.family(), font.pixelSize(), font.weight());
    if (const auto found = m_extents.find(key); found != m_extents.end())
        return found->second;
    const QFontMetricsF metrics(font);
    return m_extents.emplace(key, Extents{metrics.ascent(), metrics.descent()}).first->second;
}

QRectF FontResolver::ink(const QRawFont& font, quint32 glyph)
{
    const std::pair key(font, glyph);
    if (const auto found = m_ink.constFind(key); found != m_ink.constEnd())
        return *found;
    return *m_ink.insert(key, font.boundingRect(glyph));
}

QString FontResolver::faceFor(char32_t character)
{
    const std::vector<Candidate> candidates = facesWith(character);
    // A face made for a few languages is made for their script; one made for many draws it as an afterthought, and
    // one that has too few of a script's letters to write any language in it holds only some signs of it.
    const auto best = std::ranges::min_element(candidates, {}, [](const Candidate& candidate) {
        return std::tuple(candidate.languages == 0, candidate.rank, candidate.languages);
    });
    if (best == candidates.end())
        return {};
    if (!QRawFont::fromFont(QFont(best->family)).fontTable("GSUB").isEmpty())
        return best->family;

    // Qt 6.4 would refuse the face (see withScriptsNamedForSubstitution); a copy of each of its styles that it takes
    // stands in for it. Qt keeps a face that it was given for the life of the process, as it keeps the system's, so
    // a copy that an earlier resolver made serves this one too.
    const QString copied = best->family + " Shaped";
    if (QFontDatabase::hasFamily(copied))
        return copied;
    bool added = false;
    for (const Candidate& candidate : candidates) {
        QFile file(candidate.file);
        if (candidate.family != best->family || !file.open(QIODevice::ReadOnly))
            continue;
        const auto copy = withScriptsNamedForSubstitution(file.readAll(), copied, candidate.style);
        added |= copy && QFontDatabase::addApplicationFontFromData(*copy) >= 0;
    }
    return added ? copied : best->family;
}

QStringList FontResolver::families(const QString& face, QStringView text)
{
    QStringList all{face};
    const QRawFont& own = rawFont(face);
    const QList<uint> characters = text.toUcs4();
    for (qsizetype index = 0; index < characters.size(); ++index) {
        const char32_t character = characters[index];
        // A symbol followed by the text-style selector asks for a face that draws it in outline, as ☎︎ does.
        if (index + 1 < characters.size() && characters[index + 1] == textStyle && !own.supportsCharacter(character)) {
            auto found = m_symbolFaces.constFind(character);
            if (found == m_symbolFaces.constEnd())
                found = m_symbolFaces.insert(character, faceFor(character));
            if (!found->isEmpty() && !all.contains(*found))
                all.append(*found);
            continue;
        }
        const QChar::Script script = QChar::script(character);
        if (script <= QChar::Script_Common || own.supportsCharacter(character))
            continue;
        auto found = m_faces.constFind(script);
        if (found == m_faces.constEnd())
            found = m_faces.insert(script, faceFor(character));
        if (!found->isEmpty() && !all.contains(*found))
            all.append(*found);
    }
    all.append(Brand::Fonts::emoji);
    return all;
}

double FontResolver::emojiScale()
{
    if (m_emojiScale)
        return *m_emojiScale;
    QFont font(Brand::Fonts::emoji);
    font.setPixelSize(100);
    const QRawFont raw = QRawFont::fromFont(font);
    const char32_t grinning = U'\U0001F600';
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&grinning, 1));
    const double shown = glyphs.size() == 1 ? raw.advancesForGlyphIndexes(glyphs).value(0).x() : 0;
    const std::optional<double> own = advanceInEms(raw, grinning);
    const bool known = raw.familyName() == Brand::Fonts::emoji && own && shown > 0;
    return *(m_emojiScale = known ? *own * 100 / shown : 1.0);
}

} // namespace halvorin::kit
