#pragma once

#include "base/Date.h"
#include "base/MacText.h"
#include "readers/SessionTracker.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace halvorin {

class Clock;
class CodeSignatures;
class Files;
class PropertyList;
class UsageDates;
class Workspace;

/// Turns app keys into what a person reads. An object belongs to the main thread; the static functions may be called
/// on any.
class AppNames {
public:
    AppNames(const Files& files, const Workspace& workspace, const Clock& clock);

    /// The name for a bundle identifier or an executable's path, at most an hour old.
    MacText displayName(const MacText& key) const;
    /// The path of the application with this identifier, at most a minute old.
    std::optional<MacText> url(const MacText& bundleID) const;

    /// What the Mac knows of the apps that a sensor line names, to read that line with: every name under which it may
    /// show each app, read afresh from its bundle, and the names under which the app runs. What runs, and where the
    /// apps lie, are looked up once for the whole line, however many entries it has. Valid while this object is.
    SessionTracker::KnownNames namesOnTheMac(const SessionTracker::Listing& listing) const;

    /// What a bundle calls itself, or else, when that is missing or shows nothing, its file name without the
    /// extension.
    static MacText bundleName(const MacText& bundlePath, const Files& files);
    /// Every name under which the bundle may be shown: its display name and its name, in its own words and in each
    /// of its languages, and its executable's name. A bundle with an unusual number of languages, or of bytes in
    /// them, is read as far as `mostLanguageFiles` and `mostLanguageBytes`.
    static std::vector<MacText> namesInBundle(const MacText& bundlePath, const Files& files);
    static constexpr qsizetype mostLanguageFiles = 256;
    static constexpr qint64 mostLanguageBytes = 2 << 20;
    /// Nothing when there is no such bundle, or when it has no identifier.
    static std::optional<MacText> bundleIdentifier(const MacText& bundlePath, const Files& files);
    static std::optional<MacText> bundleIdentifier(const PropertyList& bundleInfo);
    /// "/Applications/Mail.app" for any path below it, also inside a nested bundle.
    static std::optional<QString> enclosingBundle(const QString& path);

    /// "Mail" for "/Applications/Mail.app" and any path below it.
    static std::optional<QString> appNameFromPath(const QString& path);
    /// The same, but only in the places where applications live.
    static std::optional<QString> appNameUnderAppFolders(const std::optional<QString>& path, const Files& files);
    /// "claude" for "/opt/claude/versions/2.1.7".
    static QString toolName(const QString& path);
    /// "Dropbox" for "com.dropbox.agent".
    static MacText nameFromBundleID(const MacText& bundleID);

    static std::optional<Date> fileCreationDate(const MacText& path, const Files& files);
    static std::optional<Date> lastUsedDate(const MacText& bundlePath, const UsageDates& usageDates);

    /// Who made the app at `path`, as a sentence whose maker is shown isolated. Slow: it checks the whole code
    /// signature.
    static QString signer(const MacText& path, const CodeSignatures& signatures);
    /// "Made by Acme, checked by Apple" for "Developer ID Application: Acme (AB12)".
    static QString signerText(const QString& commonName);

private:
    template <typename Value>
    struct Remembered {
        Value value;
        /// By the clock that cannot be set.
        Seconds at;
    };

    /// Looks up, at once, the locations of these identifiers that `url` would look up.
    void findLocations(const QStringList& bundleIDs) const;

    template <typename Value, typename Find>
    Value remembered(QHash<QString, Remembered<Value>>& cache, const QString& key, Seconds lifetime, Find find) const;

    const Files& m_files;
    const Workspace& m_workspace;
    const Clock& m_clock;
    mutable QHash<QString, Remembered<MacText>> m_names;
    mutable QHash<QString, Remembered<std::optional<MacText>>> m_locations;
};

} // namespace halvorin
