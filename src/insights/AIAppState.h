#pragma once

#include "base/Keys.h"
#include "insights/SessionRow.h"
#include "insights/Tone.h"
#include "store/Records.h"

#include <QStringList>

#include <vector>

namespace halvorin {

/// The page of an AI app or a command-line agent, and in the weekly report that of any other app.
struct AIAppState {
    /// A capability is absent, there, or there in its widest form (all files, any app).
    enum class Level { off, on, warn };

    /// One cell of "Can do".
    struct Capability {
        /// The raw value is the cell's caption.
        enum class Kind { files, screen, otherApps, microphone };

        Kind kind = Kind::files;
        QString value;
        Level level = Level::off;

        QString id() const;
        bool operator==(const Capability&) const = default;
    };

    /// An address that the app talked to.
    struct Host {
        QString host;
        QString countText;
        /// Today's requests, in twelve steps of two hours.
        std::vector<qint64> points;
        bool isNew = false;

        QString id() const { return host; }
        bool operator==(const Host&) const = default;
    };

    /// One line of the app's history.
    struct Change {
        QString when;
        QString text;
        bool warn = false;
        /// The id of the event that the line comes from.
        QString key;

        QString id() const { return key.isEmpty() ? joinedKey({when, text}) : key; }
        bool operator==(const Change&) const = default;
    };

    MacText bundleID;
    MacText name;
    std::optional<MacText> path;
    /// The short line under the name in a list.
    QString sub;
    /// What kind of app it is, and when it was installed, updated or last used.
    QString meta;
    QString status;
    Tone tone = Tone::plain;
    /// A sentence or two that explain the status.
    QString note;
    /// One of its alerts waits for review.
    bool flagged = false;
    /// One of each kind, in the order of the kinds.
    std::vector<Capability> capabilities;
    /// The permissions could not be read, so a capability that is off may yet be there.
    bool accessUnknown = false;
    std::vector<Host> hosts;
    std::vector<Change> changes;
    /// The apps that it may control through Automation.
    std::vector<MacText> controls;
    /// A command-line agent's MCP servers, and the apps that it was seen inside.
    std::vector<MacText> toolServers;
    std::vector<MacText> runsIn;
    /// The newest alert that waits for review.
    std::optional<AlertID> alertID;
    /// Filled only for the pages of the weekly report.
    std::vector<SessionRow> sessions;
    std::vector<MacText> loginItems;
    bool isAI = true;

    QString id() const { return bundleID.key(); }
    bool operator==(const AIAppState&) const = default;
};

template <>
inline constexpr std::array rawValues<AIAppState::Capability::Kind> = {"Files", "Screen", "Other apps", "Microphone"};

inline QString AIAppState::Capability::id() const
{
    return rawValue(kind);
}

} // namespace halvorin
