/*
 * Supplies the tray's wording: a placeholder state, the tile of one sensor and the one-line
 * status.
 */
#include "insights/TrayState.h"

namespace halvorin {

TrayState TrayState::empty()
{
    using enum Tile::Kind;
    return {
        .tiles = {{camera, "Off"}, {mic, "Off"}, {screen, "Off"}, {keyboard, "No apps"}, {remote, "None seen"},
            {network, "Not available"}},
        .timeline = {.title = "Today"},
    };
}

TrayState::Tile TrayState::sensorTile(Tile::Kind kind, const QStringList& names, std::optional<bool> sensorsWorking)
{
    // Absent means that the sensors have not reported yet, false that their state is unknown. In
    // both cases `names` is ignored, because an empty list would not prove that a sensor is off.
    if (!sensorsWorking)
        return {kind, "Checking…"};
    if (!*sensorsWorking)
        return {kind, "Unknown"};
    if (names.isEmpty())
        return {kind, "Off"};
    const QString value = names.size() == 1 ? names.front() : QString::number(names.size()) + " apps";
    return {.kind = kind, .value = value, .active = true, .names = names};
}

QString TrayState::statusLine() const
{
    // The first condition that holds wins, so things to review hide an unfinished setup. The last
    // line borrows the tile's word for an absent sensor state, which keeps the two alike.
    if (toReview > 0)
        return QString::number(toReview) + " to review";
    if (notWatching)
        return "Not watching";
    if (needsSetup)
        return "Setup not finished";
    if (watchingIncomplete)
        return "Partly watching";
    // Until the sensors have reported once, nothing is known to be wrong, but neither is it known to be quiet.
    return sensorsWorking ? "All quiet" : sensorTile(Tile::Kind::camera, {}, std::nullopt).value;
}

} // namespace halvorin
