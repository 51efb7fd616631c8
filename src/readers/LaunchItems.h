#pragma once

#include "base/MacText.h"
#include "platform/Files.h"

#include <vector>

/// What starts by itself at login or at boot. May be used on any thread.
namespace halvorin::LaunchItems {

/// One launch agent or daemon.
struct Item {
    /// Of its property list.
    MacText path;
    MacText label;
    /// The application that holds its executable, or else a name guessed from the label.
    MacText owner;
    /// The program and its arguments, joined by blanks.
    MacText program;
    bool ownerIsApp = false;

    bool operator==(const Item&) const = default;
};

struct Scan {
    /// Folder by folder, and by file name within each.
    std::vector<Item> items;
    /// Folders that exist but could not be listed.
    QStringList unreadable;
    /// Paths ending in ".plist" that could not be read as a dictionary.
    QList<MacText> unparsed;

    bool operator==(const Scan&) const = default;
};

Scan scan(const QStringList& folders, const Files& files);

/// "tool-#/bin" for "tool-1.20.3/bin": the same for programs that differ only in their version numbers.
MacText withoutVersions(const MacText& text);

} // namespace halvorin::LaunchItems
