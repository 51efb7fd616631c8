/*
 * Finds fonts that can draw a text, and gives sensors and alert types their colours and symbols.
 * Fonts::families begins with the wanted face and adds one from faceFor for each script that the
 * face cannot draw. To choose it, faceFor ranks the candidates that facesWith gets from
 * fontconfig, and may register a reworked copy with Qt. The results stay in static tables that
 * nothing locks, so calls belong on one thread.
 */
#include "ui/kit/Brand.h"

#include "ui/kit/FontFile.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QRawFont>
#include <QScreen>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace halvorin::Brand {

namespace {

/// Faces name their design: "Sans", "Serif", or neither (a looped or a calligraphic face).
int designRank(const QString& family)
{
    // Compares whole words: "Example Sans Thai" gives 0, "Example Serif Thai" 2, and "ExampleSans"
    // 1.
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
    // Without trimming, fontconfig also keeps faces that add no characters to those before them.
    // The set owns the strings read below, so they are copied before it is destroyed.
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
        // Sorting only orders the faces, so each must still be asked for the character. Colour
        // faces are passed over; one that doesn't state the property counts as plain.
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

namespace Fonts {

bool draws(const QString& family, char32_t character)
{
    static QHash<QString, QRawFont> fonts;
    auto found = fonts.find(family);
    if (found == fonts.end())
        found = fonts.insert(family, QRawFont::fromFont(QFont(family)));
    return found->supportsCharacter(character);
}

QString faceFor(char32_t character)
{
    const std::vector<Candidate> candidates = facesWith(character);
    // A face made for a few languages is made for their script; one made for many draws it as an afterthought, and
    // one that has too few of a script's letters to write any language in it holds only some signs of it.
    const auto best = std::ranges::min_element(candidates, {}, [](const Candidate& candidate) {
        // False sorts before true, so faces without a language come last. Then design decides,
        // then the smaller number of languages: a sans face for 3 languages beats one for 200, and
        // also a serif face for 1. Among equals the first wins, which keeps the system's
        // preference.
        return std::tuple(candidate.languages == 0, candidate.rank, candidate.languages);
    });
    if (best == candidates.end())
        return {};
    if (!QRawFont::fromFont(QFont(best->family)).fontTable("GSUB").isEmpty())
        return best->family;

    // Qt 6.4 would refuse the face (see withScriptsNamedForSubstitution); a copy of each of its styles that it takes
    // stands in for it.
    const QString copied = best->family + " Shaped";
    bool added = false;
    for (const Candidate& candidate : candidates) {
        QFile file(candidate.file);
        if (candidate.family != best->family || !file.open(QIODevice::ReadOnly))
            continue;
        const auto copy = kit::withScriptsNamedForSubstitution(file.readAll(), copied, candidate.style);
        // One style that Qt accepts is enough for the new name to be used. If none is, the
        // original family is returned after all.
        added |= copy && QFontDatabase::addApplicationFontFromData(*copy) >= 0;
    }
    return added ? copied : best->family;
}

QStringList families(const QString& face, QStringView text)
{
    static QHash<int, QString> faces;
    QStringList all{face};
    for (const char32_t character : text.toUcs4()) {
        const QChar::Script script = QChar::script(character);
        // Punctuation, digits and combining marks shared between scripts sort at or below Common
        // and say nothing about which face is needed.
        if (script <= QChar::Script_Common || draws(face, character))
            continue;
        // The first character met of a script chooses the face for that script from then on. An
        // empty answer is kept too, so a failed search is not repeated.
        auto found = faces.constFind(script);
        if (found == faces.constEnd())
            found = faces.insert(script, faceFor(character));
        if (!found->isEmpty() && !all.contains(*found))
            all.append(*found);
    }
    // Comes last, so that the text faces are asked first for characters that both have.
    all.append(emoji);
    return all;
}

} // namespace Fonts

double hairline()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return 0.5;
    // The least dense screen decides, so that the line fills a whole pixel there: ratios 1 and 2
    // give 1, and a ratio of 2 alone gives 0.5.
    return 1 / std::max(1.0, std::ranges::min(screens, {}, &QScreen::devicePixelRatio)->devicePixelRatio());
}

Color color(Sensor sensor)
{
    switch (sensor) {
    case Sensor::camera: return camera;
    case Sensor::mic: return mic;
    case Sensor::screen: return screen;
    }
    // The switches have no default, so a new enumerator needs its own case; reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

QString symbol(Sensor sensor)
{
    switch (sensor) {
    case Sensor::camera: return "video";
    case Sensor::mic: return "mic";
    case Sensor::screen: return "display";
    }
    Q_UNREACHABLE();
}

QString symbol(AlertType type)
{
    switch (type) {
    case AlertType::permission: return "exclamationmark.shield";
    case AlertType::agent: return "cursorarrow.rays";
    case AlertType::keyboard: return "keyboard";
    case AlertType::remote: return "rectangle.on.rectangle";
    case AlertType::mic: return "mic";
    case AlertType::network: return "globe";
    case AlertType::startup: return "power";
    case AlertType::sleeper: return "moon.zzz";
    }
    Q_UNREACHABLE();
}

} // namespace halvorin::Brand
