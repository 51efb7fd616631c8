/*
 * Rebuilds the state that the model publishes: the permissions error, the tray, the AI apps and
 * the source rows, all from one reading of the clock and one Fmt so that they agree. refresh()
 * drives it on the main thread and hands buildTray() the AI apps it has just built. buildTray()
 * reads the history for counts, alerts and timeline, and lets showLiveUse() fill the tiles when
 * there is an engine. Failed reads are found by comparing a counter before and after the reads, so
 * the order inside buildTray() matters.
 */
#include "app/AppModel.h"
#include "app/History.h"
#include "base/MainThread.h"
#include "base/Unicode.h"
#include "engine/Engine.h"
#include "insights/Insights.h"

namespace halvorin {

namespace {

using Tile = TrayState::Tile;

constexpr std::pair<Sensor, Tile::Kind> sensorTiles[] = {
    {Sensor::camera, Tile::Kind::camera}, {Sensor::mic, Tile::Kind::mic}, {Sensor::screen, Tile::Kind::screen}};

Tile unknownTile(Tile::Kind kind)
{
    return {kind, "Unknown"};
}

/// In order of the names as the Mac gave them, each as it is shown.
QStringList shownInOrder(std::vector<MacText> names)
{
    // Sorted while still MacText, since MacOrder compares the names as given and not the text that
    // is shown.
    std::ranges::sort(names, [](const MacText& a, const MacText& b) { return MacOrder::less(a, b); });
    return ShownName::isolated(names);
}

QStringList appsUsing(Sensor sensor, const Engine& engine)
{
    std::vector<MacText> names;
    for (const Attribution& use : engine.tracker().open.keys()) {
        if (use.sensor == sensor)
            names.push_back(use.name);
    }
    return shownInOrder(names);
}

Tile keyboardTile(const Engine& engine)
{
    std::vector<MacText> names;
    for (const EventTaps::Listener& listener : engine.listeners())
        names.push_back(listener.name);
    // The third value stays false however many apps listen, whereas remoteTile() sets it once an
    // app is found.
    return {Tile::Kind::keyboard, names.empty() ? "No apps" : counted(qint64(names.size()), "app"), false,
        shownInOrder(names)};
}

Tile remoteTile(const Engine& engine)
{
    const auto remote = engine.remoteApp();
    const auto app = remote ? std::optional(ShownName::isolated(*remote)) : std::nullopt;
    const auto working = engine.sensorsWorking();
    // Three states: no value yet reads as checking, false as unknown, and only true lets the app's
    // name or "None seen" through. The two fields after it follow the app alone.
    const QString value = !working ? "Checking…" : !*working ? "Unknown" : app.value_or("None seen");
    return {Tile::Kind::remote, value, app.has_value(), app ? QStringList{*app} : QStringList()};
}

void showLiveUse(TrayState& tray, const Engine& engine, const StallWatch& stalls)
{
    // A tile's place is the numeric value of its kind, so each kind shown here must have a value
    // inside the array.
    const auto show = [&](Tile tile) { tray.tiles[size_t(tile.kind)] = std::move(tile); };
    QStringList inUse;
    for (const auto& [sensor, kind] : sensorTiles) {
        const QStringList names = appsUsing(sensor, engine);
        show(TrayState::sensorTile(kind, names, engine.sensorsWorking()));
        if (!names.isEmpty())
            inUse.append(rawValue(kind) + ": " + names.join(", "));
    }
    // A blind source would otherwise show "No apps", which claims more than is known.
    show(stalls.isBlind(Source::keyboard, engine) ? unknownTile(Tile::Kind::keyboard) : keyboardTile(engine));
    show(remoteTile(engine));
    tray.sensorsWorking = engine.sensorsWorking();
    // Only the sensors in sensorTiles count as sensing; a keyboard listener or a remote app does
    // not turn this on.
    tray.sensing = !inUse.isEmpty();
    tray.sensingSummary = inUse.join(" · ");
}

std::optional<QString> baselineSummary(const History& history, int aiApps, Date now, const Fmt& fmt)
{
    // Ends exactly seven days after the first run: at 6 days and 23 hours there is still a
    // summary, at 7 days there is none.
    if (now - history.firstRunDate(now) >= std::chrono::weeks(1))
        return std::nullopt;
    const Insights::AccessInput input = {
        .permissions = history.read(AppDatabase::activePermissions),
        .loginItems = history.read(AppDatabase::activeLoginItems),
        .keyboardApps = history.read(AppDatabase::keyboardApps),
        .week = Week(fmt.weekStart(now), fmt.calendar),
    };
    return Insights::foundOnYourMac(Insights::accessGroups(input, fmt), aiApps);
}

} // namespace

void AppModel::refresh()
{
    assertMainThread();
    const Date now = this->now();
    const Fmt fmt = this->fmt();
    // Set before buildTray(), which asks permissionsError() to decide needsSetup.
    m_permissionsError.set(m_engine ? m_engine->permissionsError() : std::nullopt);
    auto aiApps = buildAIApps(now, fmt);
    // Built before the next line moves aiApps away; the other way round, the tray would count a
    // moved-from list.
    m_tray.set(buildTray(aiApps, now, fmt));
    m_aiApps.set(std::move(aiApps));
    m_sources.set(makeSources(now, fmt));
}

TrayState AppModel::buildTray(const std::vector<AIAppState>& aiApps, Date now, const Fmt& fmt) const
{
    const History& history = *m_history;
    TrayState tray = TrayState::empty();
    // The first day of the next week: for a week that starts on the 3rd, this shows the 10th.
    tray.reportDate = fmt.weekdayAndDate(fmt.calendar.startOfDay(fmt.weekStart(now), 7));
    tray.updateVersion = m_updater ? m_updater->readyVersion() : std::nullopt;
    if (!history) {
        // Without a history nothing can be read, so every tile is filled as unknown and the method
        // returns before the first read.
        tray.notWatching = tray.watchingIncomplete = true;
        tray.sensorsWorking = false;
        std::ranges::transform(allCases<Tile::Kind>, tray.tiles.begin(), unknownTile);
        tray.notices = failureNotices(false);
        if (auto notice = settingsNotice())
            tray.notices.push_back(std::move(*notice));
        return tray;
    }

    // Taken before the reads, because they are checked through this counter and not one by one. A
    // read whose failure should raise a notice belongs between here and the comparison below.
    const int failedReads = history.failedReads();
    const auto waiting = history.read(AppDatabase::alerts, AppDatabase::AlertFilter{AlertState::new_});
    if (!waiting.empty())
        tray.alert = waiting.front();
    tray.toReview = int(waiting.size());
    tray.watchingCount = int(history.read(AppDatabase::appCount));
    tray.timeline = Timeline::today(history.read(AppDatabase::sessions, fmt.calendar.startOfDay(now), now), now, fmt);
    tray.aiActive = int(aiApps.size());
    tray.aiNew = int(std::ranges::count_if(aiApps, &AIAppState::flagged));
    if (m_engine)
        showLiveUse(tray, *m_engine, m_stalls);

    tray.cannotSave = cannotSave();
    tray.notices = failureNotices(history.failedReads() != failedReads);
    // Decided before the advice is appended: advice alone must not make the watching look
    // incomplete.
    tray.watchingIncomplete = !tray.notices.empty();
    tray.needsSetup = permissionsError() == TCCError::unreadable;
    std::ranges::move(adviceNotices(now, fmt), std::back_inserter(tray.notices));

    // Left out while alerts wait or a failure is noted, so a summary never stands beside either.
    if (tray.toReview == 0 && !tray.watchingIncomplete)
        tray.baselineSummary = baselineSummary(history, tray.aiActive, now, fmt);
    return tray;
}

} // namespace halvorin
