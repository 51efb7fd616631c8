/*
 * Lays out today's sensor sessions as bars on one axis. `today` fixes the window first, since bars
 * and ticks are both placed as fractions of its span. The sessions are then clipped to it, grouped
 * by app name and cut down to the apps used last.
 */
#include "insights/Timeline.h"

#include "base/Unicode.h"
#include "engine/Fmt.h"

#include <QHash>

#include <algorithm>

namespace halvorin {

namespace {

constexpr size_t rowLimit = 5;
constexpr double narrowestBar = 0.022;
// Adds up to 1 with `narrowestBar`, which leaves room for the narrowest bar at the right end.
constexpr double latestBarStart = 0.978;
constexpr Seconds tickStep = 4h;
// A label any further right would run off the axis.
constexpr double tickLimit = 0.9;

/// The time that the timeline shows.
struct Window {
    Date start;
    Date now;

    // At least a minute, so that dividing by it works even at midnight exactly.
    Seconds span() const { return std::max<Seconds>(1min, now - start); }
};

struct Track {
    Timeline::Row row;
    Date lastUse;
    /// Its place in the order of first sessions.
    size_t order;
};

Window windowUpTo(Date now, const Calendar& calendar)
{
    const Date midnight = calendar.startOfDay(now);
    return {calendar.parts(now).hour >= 9 ? midnight + 8h : midnight, now};
}

std::optional<Timeline::Segment> segmentOf(const SensorSession& session, const Window& window)
{
    const auto sensor = fromRawValue<Sensor>(session.sensor);
    const Date from = std::max(session.started, window.start);
    const Date to = std::min(session.ended.value_or(window.now), window.now);
    if (!sensor || to <= window.start || to < from)
        return std::nullopt;
    // In a window from 08:00 to 18:00, a use from 10:00 to 10:06 starts at 0.2 and its width of
    // 0.01 is raised to 0.022. One that began at 17:54 would start at 0.99 and is moved back to
    // 0.978.
    const double start = std::min((from - window.start) / window.span(), latestBarStart);
    const double width = std::min(std::max((to - from) / window.span(), narrowestBar), 1 - start);
    return Timeline::Segment{*sensor, start, width};
}

std::vector<Track> tracksOf(const std::vector<SensorSession>& sessions, const Window& window)
{
    std::vector<Track> tracks;
    // Holds indexes, not pointers, because `push_back` may move the tracks.
    QHash<MacText, size_t> places;
    for (const SensorSession& session : sessions) {
        const auto segment = segmentOf(session, window);
        if (!segment)
            continue;
        const MacText key = session.appName.canonical();
        if (!places.contains(key)) {
            places.insert(key, tracks.size());
            tracks.push_back({{.app = session.appName}, window.start, tracks.size()});
        }
        Track& track = tracks[places.value(key)];
        track.row.segments.push_back(*segment);
        track.row.bundleID = session.bundleID;
        track.lastUse = std::max(track.lastUse, session.ended.value_or(window.now));
    }
    return tracks;
}

std::vector<Timeline::Row> latestRows(std::vector<Track> tracks)
{
    // Chooses by last use, then restores the order of first sessions, so that rows do not swap
    // places whenever an app is used again.
    std::ranges::stable_sort(tracks, std::greater(), &Track::lastUse);
    tracks.resize(std::min(tracks.size(), rowLimit));
    std::ranges::sort(tracks, {}, &Track::order);

    std::vector<Timeline::Row> rows;
    for (Track& track : tracks)
        rows.push_back(std::move(track.row));
    return rows;
}

std::vector<Timeline::Tick> ticksOf(const Window& window, const Fmt& fmt)
{
    std::vector<Timeline::Tick> ticks;
    // From 08:00 to 18:00 the limit is 9 hours, so ticks at 0, 4 and 8 hours land on 0, 0.4 and
    // 0.8.
    for (Seconds offset = 0s; offset < tickLimit * window.span(); offset += tickStep) {
        // Counting hours would be off by one on the day of a daylight-saving change.
        const int hour = fmt.calendar.parts(window.start + offset).hour;
        ticks.push_back({fmt.hourLabel(hour), offset / window.span()});
    }
    return ticks;
}

} // namespace

Timeline Timeline::today(const std::vector<SensorSession>& sessions, Date now, const Fmt& fmt)
{
    const Window window = windowUpTo(now, fmt.calendar);
    std::vector<Track> tracks = tracksOf(sessions, window);
    // Must be computed before `tracks` is moved from. Taking the maximum first keeps the unsigned
    // subtraction from wrapping: three apps give 0, seven give 2.
    const int hidden = int(std::max(tracks.size(), rowLimit) - rowLimit);
    return {
        .title = "Today since " + fmt.time(window.start),
        .rows = latestRows(std::move(tracks)),
        .ticks = ticksOf(window, fmt),
        .hidden = hidden,
    };
}

} // namespace halvorin
