/*
 * Gives bundle identifiers and paths names that a person can read, and tells who signed an app and
 * when it was made or last used. The members that need an object put two caches, of names and of
 * locations, in front of the lookups, both aged by the clock since boot. `displayName` goes
 * through `url`, so a name rests on a location that may itself come from the cache.
 * `namesOnTheMac` fills the cache of locations in one batch and hands out a function that then
 * reads each bundle afresh. The static functions keep no state and work only on what they are
 * passed.
 */
#include "readers/AppNames.h"

#include "base/ShownName.h"
#include "base/Unicode.h"
#include "platform/Clock.h"
#include "platform/CodeSignatures.h"
#include "platform/MacTextForPlatform.h"
#include "platform/PropertyListFile.h"
#include "platform/UsageDates.h"
#include "platform/Workspace.h"
#include "readers/Clipping.h"
#include "readers/Paths.h"

#include <algorithm>

namespace halvorin {

namespace {

// `url` and `findLocations` must share this limit: with a shorter one in `url`, it would look up
// again, one by one, what the batch had passed over as fresh.
constexpr Seconds locationLifetime = 1min;

// Only `word` is lowered, so a listed word with a capital would never match.
bool isOneOf(const QString& word, std::initializer_list<QStringView> lowerCaseWords)
{
    return std::ranges::count(lowerCaseWords, word.toLower()) > 0;
}

// True for "2.1.7" and "v20.11.0", false for "node18". An empty string would pass too, but the
// callers split their text without empty parts.
bool isVersionLike(const QString& component)
{
    // Taken as whole code points, so that a digit outside the basic plane is not judged as two
    // surrogates.
    return std::ranges::all_of(component.toUcs4(),
        [](char32_t c) { return QChar::isNumber(c) || c == '.' || c == '-' || c == '_' || c == 'v'; });
}

/// The last of the components that says something.
template <typename Predicate>
std::optional<QString> lastBut(const QStringList& components, Predicate saysNothing)
{
    // The search runs over reverse iterators, so the first hit is the last component in reading
    // order.
    const auto found = std::find_if_not(components.rbegin(), components.rend(), saysNothing);
    return found == components.rend() ? std::nullopt : std::optional(*found);
}

/// "Acme" for "Acme (AB12)".
QString withoutTeam(const QString& maker)
{
    // The last parenthesis counts, so "Acme (UK) (AB12)" becomes "Acme (UK)". The cut leaves the
    // blank before it, which is then trimmed.
    const qsizetype opening = maker.endsWith(u')') ? maker.lastIndexOf(u'(') : -1;
    return opening < 0 ? maker : Unicode::trimmingBlanks(maker.first(opening));
}

} // namespace

AppNames::AppNames(const Files& files, const Workspace& workspace, const Clock& clock)
    : m_files(files)
    , m_workspace(workspace)
    , m_clock(clock)
{
}

// Returns the cached value while it is younger than `lifetime`, and otherwise calls `find` and
// replaces the entry. An empty result is remembered like any other. `find` may fill another cache,
// as `displayName` does through `url`.
template <typename Value, typename Find>
Value AppNames::remembered(
    QHash<QString, Remembered<Value>>& cache, const QString& key, Seconds lifetime, Find find) const
{
    // Read before `find` runs, so that a slow lookup makes the entry older, not younger.
    const Seconds now = m_clock.sinceBoot();
    const auto known = cache.constFind(key);
    if (known != cache.cend() && now - known->at < lifetime)
        return known->value;
    return cache.insert(key, {find(), now})->value;
}

MacText AppNames::displayName(const MacText& macKey) const
{
    const QString& key = forPlatform(macKey);
    return remembered(m_names, key, 1h, [&] {
        // A path takes the name of the app around it, or else that of the tool:
        // "/Applications/Mail.app/Contents/MacOS/Mail" gives "Mail", and
        // "/opt/claude/versions/2.1.7" gives "claude".
        if (key.startsWith(u'/'))
            return ShownName::orFallback(MacText(appNameFromPath(key).value_or(toolName(key))), macKey);
        // Without a located bundle the name is derived from the identifier, and that answer is
        // kept for the hour as well.
        const auto path = url(macKey);
        return path ? bundleName(*path, m_files) : ShownName::orFallback(nameFromBundleID(macKey), macKey);
    });
}

std::optional<MacText> AppNames::url(const MacText& bundleID) const
{
    // That no application was found is also an answer, and is kept for the minute.
    return remembered(m_locations, forPlatform(bundleID), locationLifetime, [&]() -> std::optional<MacText> {
        const auto path = m_workspace.applicationPath(forPlatform(bundleID));
        return path ? std::optional(MacText(*path)) : std::nullopt;
    });
}

void AppNames::findLocations(const QStringList& bundleIDs) const
{
    const Seconds now = m_clock.sinceBoot();
    QStringList stale;
    for (const QString& bundleID : bundleIDs) {
        // The same test of age as in `remembered`, so that exactly those identifiers are asked for
        // which `url` would otherwise ask one at a time.
        const auto known = m_locations.constFind(bundleID);
        if (known == m_locations.cend() || now - known->at >= locationLifetime)
            stale.append(bundleID);
    }
    if (stale.isEmpty())
        return;
    // The answers are matched to `stale` by position, so there must be one for each identifier, in
    // the same order.
    const auto paths = m_workspace.applicationPaths(stale);
    for (qsizetype at = 0; at < stale.size(); ++at) {
        const auto& path = paths[size_t(at)];
        m_locations.insert(stale[at], {path ? std::optional(MacText(*path)) : std::nullopt, now});
    }
}

SessionTracker::KnownNames AppNames::namesOnTheMac(const SessionTracker::Listing& listing) const
{
    // Must come before the function below is used: its calls of `url` then find their answers in
    // the cache, as long as these stay fresh.
    findLocations(SessionTracker::identifiersToAsk(listing));
    // Shared by all copies of the returned function, so that what runs is asked once, at the first
    // call. The optional tells "not asked yet" from "nothing runs".
    auto running = std::make_shared<std::optional<std::vector<RunningApplication>>>();
    return [this, running](const MacText& bundleID) {
        // Not from the cache of names, since an app may rename itself just before it is used.
        const auto path = url(bundleID);
        // An app that is not located can still get names below, from its running processes.
        std::vector<MacText> names = path ? namesInBundle(*path, m_files) : std::vector<MacText>();
        if (!*running)
            *running = m_workspace.runningApplications();
        for (const RunningApplication& app : **running) {
            if (app.bundleID == bundleID && !app.name.isEmpty())
                names.push_back(app.name);
        }
        return names;
    };
}

MacText AppNames::bundleName(const MacText& bundlePath, const Files& files)
{
    const MacText fileName(Paths::stem(forPlatform(bundlePath)));
    if (const auto info = readBundleInfo(files, forPlatform(bundlePath))) {
        // `CFBundleName` steps in only when the display name is missing. A display name that is
        // present but empty is passed on, and the file name then replaces it.
        const QString name = info->text("CFBundleDisplayName").value_or(info->text("CFBundleName").value_or(QString()));
        return ShownName::orFallback(MacText(clippedName(name)), fileName);
    }
    return fileName;
}

std::vector<MacText> AppNames::namesInBundle(const MacText& macBundlePath, const Files& files)
{
    const QString& bundlePath = forPlatform(macBundlePath);
    std::vector<MacText> names;
    // Keeps the order of first sight and leaves out missing, empty and repeated names.
    const auto note = [&](const std::optional<QString>& name) {
        if (name && !name->isEmpty() && std::ranges::count(names, MacText(*name)) == 0)
            names.emplace_back(*name);
    };
    const auto noteNames = [&](const PropertyList& list) {
        note(list.text("CFBundleDisplayName"));
        note(list.text("CFBundleName"));
    };
    if (const auto info = readBundleInfo(files, bundlePath)) {
        noteNames(*info);
        note(info->text("CFBundleExecutable"));
    }
    const QString resources = bundlePath + "/Contents/Resources";
    // A folder that cannot be listed counts as one without languages, so the names from the
    // bundle's own information still stand.
    QStringList languages = files.list(resources).valueOr({});
    // Filtered before the count is bounded, so that other resources do not use up the places of
    // languages.
    languages.removeIf([](const QString& name) { return !name.endsWith(u".lproj"); });
    // In a fixed order, so that a bundle past the bounds gives the same names at every reading.
    std::ranges::sort(languages);
    // One budget for all languages together: 2,097,152 bytes at first, and after a file of 500,000
    // bytes there are 1,597,152 left for the rest.
    qint64 bytesLeft = mostLanguageBytes;
    for (const QString& language : languages.first(std::min(languages.size(), mostLanguageFiles))) {
        // A language that cannot be read is passed over and costs nothing of the budget; the next
        // ones are still tried.
        const auto bytes = files.read(resources + '/' + language + "/InfoPlist.strings", bytesLeft);
        if (!bytes)
            continue;
        // Subtracted before parsing, so that a file which turns out not to parse is paid for too.
        bytesLeft -= bytes->size();
        if (const auto strings = PropertyList::parseStrings(*bytes))
            noteNames(*strings);
    }
    return names;
}

std::optional<MacText> AppNames::bundleIdentifier(const MacText& bundlePath, const Files& files)
{
    const auto info = readBundleInfo(files, forPlatform(bundlePath));
    return info ? bundleIdentifier(*info) : std::nullopt;
}

std::optional<MacText> AppNames::bundleIdentifier(const PropertyList& bundleInfo)
{
    const QString identifier = bundleInfo.text("CFBundleIdentifier").value_or(QString());
    // An empty identifier is treated like a missing one, so callers never get an empty key.
    return identifier.isEmpty() ? std::nullopt : std::optional(MacText(clippedKey(identifier)));
}

std::optional<QString> AppNames::enclosingBundle(const QString& path)
{
    // The first match is the outermost bundle: "/Applications/A.app/Contents/Helpers/B.app/x"
    // gives "/Applications/A.app". The slash is part of the search, so a path that ends in ".app"
    // gives nothing unless the caller adds one.
    const qsizetype extension = path.indexOf(u".app/");
    return extension < 0 ? std::nullopt : std::optional(path.first(extension) + ".app");
}

std::optional<QString> AppNames::appNameFromPath(const QString& path)
{
    // The added slash lets the path of the bundle itself match, not only paths below it. The four
    // characters chopped off afterwards are ".app".
    const auto bundle = enclosingBundle(path + '/');
    return bundle ? std::optional(clippedName(Paths::lastComponent(*bundle).chopped(4))) : std::nullopt;
}

std::optional<QString> AppNames::appNameUnderAppFolders(const std::optional<QString>& path, const Files& files)
{
    // Each place ends in a slash, so that "/ApplicationsOld/X.app" does not pass for
    // "/Applications".
    const QString places[] = {"/Applications/", "/System/", "/Library/", files.home() + "/Applications/"};
    if (!path || std::ranges::none_of(places, [&](const QString& place) { return path->startsWith(place); }))
        return std::nullopt;
    // "/Applications/Safari.app/../../tmp/x" is not Safari's.
    if (path->contains(u"/../"))
        return std::nullopt;
    return appNameFromPath(*path);
}

QString AppNames::toolName(const QString& path)
{
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    // Guards `components.last()` below: "/" and the empty path have no components and are returned
    // unchanged.
    if (components.isEmpty())
        return path;
    const auto saysNothing = [](const QString& component) {
        return isVersionLike(component)
            || isOneOf(component, {u"versions", u"version", u"bin", u"current", u"libexec"});
    };
    // For "/opt/claude/versions/2.1.7" both "2.1.7" and "versions" are passed over. When every
    // component says nothing, as in "/usr/bin" without its "usr", the last one has to do.
    return lastBut(components, saysNothing).value_or(components.last());
}

MacText AppNames::nameFromBundleID(const MacText& macBundleID)
{
    const QString& bundleID = forPlatform(macBundleID);
    const auto saysNothing = [](const QString& component) {
        return isOneOf(
            component, {u"app", u"mac", u"macos", u"desktop", u"helper", u"agent", u"daemon", u"client", u"launcher"});
    };
    // "com.example.desktop.helper" gives "Example". When no component is left, the whole
    // identifier is used, not its last part as in `toolName`.
    return MacText(
        Unicode::capitalizingFirst(lastBut(bundleID.split(u'.', Qt::SkipEmptyParts), saysNothing).value_or(bundleID)));
}

std::optional<Date> AppNames::fileCreationDate(const MacText& path, const Files& files)
{
    const auto file = files.info(path);
    return file ? file->created : std::nullopt;
}

std::optional<Date> AppNames::lastUsedDate(const MacText& bundlePath, const UsageDates& usageDates)
{
    return usageDates.lastUsed(forPlatform(bundlePath));
}

QString AppNames::signer(const MacText& path, const CodeSignatures& signatures)
{
    // A file without a readable signature goes on with a default one, so that the tests below
    // serve both cases.
    const auto signature = signatures.ofFile(forPlatform(path)).value_or(CodeSignatures::Signature());
    // Asked before the common name, so that a part of the system is not described by its
    // certificate.
    if (signature.apple)
        return "Part of macOS";
    return signature.commonName ? signerText(*signature.commonName)
                                : "Maker unknown: this app has no verified developer";
}

QString AppNames::signerText(const QString& commonName)
{
    // These names match no prefix in the table below; without this test the certificate's own name
    // would be shown as the maker.
    if (commonName.startsWith(u"Apple Mac OS Application Signing")
        || commonName.startsWith(u"3rd Party Mac Developer Application"))
        return "From the Mac App Store";

    // Each prefix includes the colon and the blank, so that what follows it is the maker alone:
    // "Apple Development: Acme (AB12)" becomes "Made by Acme, a development build".
    constexpr std::pair<QStringView, const char*> certificates[] = {
        {u"Developer ID Application: ", ", checked by Apple"},
        {u"Apple Development: ", ", a development build"},
        {u"Mac Developer: ", ", a development build"},
    };
    for (const auto& [prefix, ending] : certificates) {
        if (commonName.startsWith(prefix))
            return "Made by " + ShownName::plain(MacText(withoutTeam(commonName.sliced(prefix.size())))) + ending;
    }
    // A certificate of any other kind is shown under its full name, with nothing said about what
    // it proves.
    return "Made by " + ShownName::plain(MacText(commonName));
}

} // namespace halvorin
