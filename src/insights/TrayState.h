#pragma once

#include "insights/Timeline.h"
#include "store/Records.h"

#include <QStringList>

#include <vector>

namespace halvorin {

/// Everything that the tray shows.
struct TrayState {
    /// One tile of "Right now".
    struct Tile {
        /// The raw value is the tile's caption.
        enum class Kind { camera, mic, screen, keyboard, remote, network };

        Kind kind = Kind::camera;
        QString value;
        /// Something is in use, so the tile is lit.
        bool active = false;
        /// The apps listed when the tile is expanded, as their names are shown.
        QStringList names;

        QString id() const;
        bool operator==(const Tile&) const = default;
    };

    struct Notice {
        /// What the notice's button does; `none` has no button.
        enum class Action { dismiss, setup, notifications, settings, none };

        QString text;
        Action action = Action::none;
        /// For `dismiss`, the key by which the model forgets the notice.
        QString key;

        QString id() const { return text; }
        bool operator==(const Notice&) const = default;
    };

    /// How many apps are on record.
    int watchingCount = 0;
    /// The newest of the alerts that wait for review.
    std::optional<AlertRecord> alert;
    int toReview = 0;
    /// One of each kind, in the order of the kinds.
    std::vector<Tile> tiles;
    /// Whether the camera, microphone and screen can be seen; absent until that is known.
    std::optional<bool> sensorsWorking = true;
    /// How many AI apps and command-line agents were found, and how many of them are flagged.
    int aiActive = 0;
    int aiNew = 0;
    Timeline timeline;
    /// The day of the next weekly report.
    QString reportDate;
    std::vector<Notice> notices;
    bool watchingIncomplete = false;
    bool notWatching = false;
    /// What is seen cannot be saved at the moment, so the apps on record are not all that is watched.
    bool cannotSave = false;
    bool needsSetup = false;
    /// What was already on the Mac when watching began.
    std::optional<QString> baselineSummary;
    /// An app is using the camera, the microphone or the screen.
    bool sensing = false;
    QString sensingSummary;
    /// The version of an update that is ready to install.
    std::optional<QString> updateVersion;

    /// The state before the first refresh: six idle tiles and a blank timeline.
    static TrayState empty();
    /// Says "Off" only when the sensors can be read; `sensorsWorking` is absent until that is known.
    static Tile sensorTile(Tile::Kind kind, const QStringList& names, std::optional<bool> sensorsWorking);

    /// The most pressing thing to say, from "2 to review" down to "All quiet".
    QString statusLine() const;

    bool operator==(const TrayState&) const = default;
};

template <>
inline constexpr std::array rawValues<TrayState::Tile::Kind> = {
    "Camera", "Mic", "Screen", "Keyboard", "Remote", "Network"};

inline QString TrayState::Tile::id() const
{
    return rawValue(kind);
}

} // namespace halvorin
