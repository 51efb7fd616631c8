#pragma once

#include "base/Date.h"
#include "base/ShownName.h"
#include "store/Enumerations.h"

#include <QString>

#include <optional>

// The rows of the history. A field named `bundleID` holds an app key: a bundle identifier, the executable's path for
// a program without a bundle, or "cli:" and the tool's id for a command-line agent. Enumerations are held as their
// raw text, so a row written by another version still reads. Texts are equal when they are canonically equivalent.

namespace halvorin {

using AlertID = qint64;

/// One app seen on the Mac.
struct AppRecord {
    MacText bundleID;
    MacText name;
    std::optional<MacText> path;
    Date firstSeen;
    std::optional<Date> lastForeground;

    bool operator==(const AppRecord&) const;
};

/// One app's use of one sensor, from its start to its end.
struct SensorSession {
    std::optional<qint64> id;
    MacText bundleID;
    MacText appName;
    QString sensor;
    Date started;
    std::optional<Date> ended;
    /// It started while the screen was locked.
    bool locked = false;

    bool operator==(const SensorSession&) const;
};

/// One privacy grant.
struct PermissionRecord {
    MacText client;
    QString service;
    /// The app being controlled for an Automation grant, otherwise empty.
    MacText target;
    MacText appName;
    Date firstSeen;
    /// Recorded quietly as something that was already there, not as a change.
    bool baseline = false;
    std::optional<Date> revokedAt;

    bool operator==(const PermissionRecord&) const;
};

/// One launch agent or daemon.
struct LoginItemRecord {
    MacText path;
    MacText label;
    MacText owner;
    Date firstSeen;
    bool baseline = false;
    std::optional<MacText> program;
    std::optional<Date> removedAt;

    bool operator==(const LoginItemRecord&) const;
};

/// An app seen listening to the keyboard.
struct KeyboardAppRecord {
    MacText bundleID;
    MacText name;
    Date firstSeen;
    bool baseline = false;
    std::optional<Date> lastSeen;

    bool operator==(const KeyboardAppRecord&) const;
};

/// An address that an app reached. Nothing writes these yet.
struct NetHostRecord {
    MacText bundleID;
    QString host;
    Date firstSeen;
    bool background = false;
    bool baseline = false;

    bool operator==(const NetHostRecord&) const;
};

/// A stored alert. Pruning and erasing blank its texts but keep its key, so that its subject does not alert again.
struct AlertRecord {
    std::optional<AlertID> id;
    QString type;
    MacText dedupeKey;
    MacText bundleID;
    MacText appName;
    /// Halvorin's sentences, which hold the names that the Mac gave.
    MacText title;
    MacText body;
    MacText detail;
    std::optional<QString> settingsURL;
    Date created;
    QString state;
    /// When its cause went away.
    std::optional<Date> resolvedAt;

    /// An unknown type counts as `permission`.
    AlertType alertType() const;
    /// An unknown state counts as new, so that no alert is hidden by mistake.
    AlertState alertState() const;
    /// Waiting for the user's review.
    bool isNew() const { return alertState() == AlertState::new_; }

    /// The texts as they may be shown; the stored ones keep the app's name as the Mac gave it.
    NamedSentence shownTitle() const { return ShownName::sentence(title, appName); }
    NamedSentence shownBody() const { return ShownName::sentence(body, appName); }
    /// The app's name followed by the detail: "Notes can now record your screen."
    NamedSentence shownDetail() const { return ShownName::withName(appName, ' ' + ShownName::text(detail)); }

    bool operator==(const AlertRecord&) const;
};

/// One line of an app's history.
struct AppEvent {
    std::optional<qint64> id;
    MacText bundleID;
    Date at;
    MacText text;
    bool warn = false;

    bool operator==(const AppEvent&) const;
};

/// A remote-control app whose alerts the user has silenced.
struct QuietRemote {
    MacText bundleID;
    MacText name;

    bool operator==(const QuietRemote&) const = default;
};

/// An alert before it is stored.
struct AlertDraft {
    AlertType type;
    MacText dedupeKey;
    MacText bundleID;
    MacText appName;
    /// Halvorin's sentences, which hold the names that the Mac gave.
    MacText title;
    MacText body;
    MacText detail;
    std::optional<QString> settingsURL;

    /// The detail as a line of the app's history: "reads what you type." gives "Reads what you type".
    MacText eventText() const;

    bool operator==(const AlertDraft&) const = default;
};

} // namespace halvorin
