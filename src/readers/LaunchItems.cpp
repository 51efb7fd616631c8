/*
 * Reads the property lists in the launch folders into items, and keeps apart the folders and files
 * that it failed to read, so that a caller can tell an unreadable item from one that is gone.
 * `withoutVersions` works on its own, on text alone.
 */
#include "readers/LaunchItems.h"

#include "base/Unicode.h"
#include "platform/MacTextForPlatform.h"
#include "platform/PropertyListFile.h"
#include "readers/AppNames.h"
#include "readers/Clipping.h"

#include <algorithm>

namespace halvorin::LaunchItems {

namespace {

constexpr QStringView extension = u".plist";
// In UTF-16 units. A longer command line is cut and ends in a digest, so two that differ only near
// their ends still compare as different.
constexpr qsizetype longestProgram = 8192;

Item makeItem(const QString& path, const QString& fileName, const PropertyList& list, const Files& files)
{
    QStringList command = list.texts("ProgramArguments").value_or(QStringList());
    // "Program" goes ahead of the arguments without replacing the first of them: "/bin/sh" with
    // the arguments "sh" and "-c" gives "/bin/sh sh -c".
    if (const auto program = list.text("Program"))
        command.prepend(*program);

    // Without a label, "com.example.agent.plist" is labelled "com.example.agent". The chop relies
    // on `scanFolder` passing only names with that extension.
    const QString label = clippedKey(list.text("Label").value_or(fileName.chopped(extension.size())));
    // `value(0)` gives an empty text when the list names no program at all.
    const auto app = AppNames::appNameUnderAppFolders(command.value(0), files);
    return {
        .path = MacText(path),
        .label = MacText(label),
        .owner = app ? MacText(*app) : AppNames::nameFromBundleID(MacText(label)),
        .program = MacText(clippedKey(command.join(u' '), longestProgram)),
        .ownerIsApp = app.has_value(),
    };
}

void scanFolder(const QString& folder, const Files& files, Scan& scan)
{
    auto names = files.list(folder);
    if (!names) {
        // A folder behind a closed parent cannot be seen to exist, but its items are not gone.
        if (!isAbsence(names.error()) || files.exists(MacText(folder)))
            scan.unreadable.append(folder);
        return;
    }

    names->removeIf([](const QString& name) { return !name.endsWith(extension); });
    // Listing order is not relied on, so scans of unchanged folders compare equal.
    std::sort(names->begin(), names->end(), Unicode::less);
    for (const QString& name : *names) {
        const QString path = folder + '/' + name;
        if (const auto list = readPropertyList(files, path))
            scan.items.push_back(makeItem(path, name, *list, files));
        else
            scan.unparsed.append(MacText(path));
    }
}

} // namespace

Scan scan(const QStringList& folders, const Files& files)
{
    Scan result;
    for (const QString& folder : folders)
        scanFolder(folder, files, result);
    return result;
}

MacText withoutVersions(const MacText& text)
{
    std::u32string result;
    bool inNumber = false;
    for (const char32_t character : forPlatform(text).toUcs4()) {
        const bool wasInNumber = inNumber;
        // A dot continues a number but cannot begin one: "1.20.3" turns into a single "#", and
        // "v.2" into "v.#". A dot right after a number goes with it, so "tool2.app" becomes
        // "tool#app".
        inNumber = QChar::isNumber(character) || (inNumber && character == '.');
        if (!inNumber)
            result += character;
        else if (!wasInNumber)
            result += '#';
    }
    return MacText(QString::fromStdU32String(result));
}

} // namespace halvorin::LaunchItems
