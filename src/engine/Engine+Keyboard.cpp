/*
 * Compares the apps that listen to the keyboard with those already stored, and either alerts on a
 * new one or saves it quietly. `recordKeyboardListeners` keeps the reading and hands it to the
 * backlog, which runs `compareListeners`. The first comparison raises no alert and ends by setting
 * the baseline.
 */
#include "base/Unicode.h"
#include "engine/AlertDrafts.h"
#include "engine/DedupeKey.h"
#include "engine/Engine.h"

namespace halvorin {

namespace {

using EventTaps::Listener;

constexpr auto keyboardBaseline = "keyboard";
constexpr Seconds lastSeenPrecision = 1h;

QHash<MacText, MacText> namesByApp(const QSet<Listener>& listeners)
{
    // An app with several listeners gets one entry, under the name inserted last.
    QHash<MacText, MacText> names;
    for (const Listener& listener : listeners)
        names.insert(listener.bundleID, listener.name);
    return names;
}

/// Whether the user knows already that this app may read the keyboard: by an alert, or from before we watched.
bool isCoveredByGrant(const Connection& db, const MacText& bundleID)
{
    const QString inputMonitoring = rawValue(TCCService::listenEvent);
    // With an empty target the key ends in the bar after the service, so as a prefix it matches
    // whatever target follows.
    if (AppDatabase::hasAlertWithPrefix(db, DedupeKey::grant(AlertType::permission, bundleID, inputMonitoring, {})))
        return true;
    return std::ranges::any_of(AppDatabase::permissionsOfClient(db, bundleID), [&](const PermissionRecord& grant) {
        return grant.baseline
            && (grant.service == inputMonitoring || grant.service == rawValue(TCCService::accessibility));
    });
}

} // namespace

void Engine::recordKeyboardListeners(const QSet<Listener>& listeners, Date now)
{
    const bool changed = std::exchange(m_listeners, listeners) != listeners;
    markCovered(Source::keyboard, now);
    m_keyboardBacklog.record("Recording keystroke listeners", listeners,
        [this, now](const auto& reading) { compareListeners(reading, now); });
    if (changed)
        onChange();
}

void Engine::compareListeners(const QSet<Listener>& listeners, Date now)
{
    const bool hasBaseline = m_db.hasBaseline(keyboardBaseline);
    auto unknown = namesByApp(listeners);

    std::vector<KeyboardAppRecord> quietRows;
    for (KeyboardAppRecord row : m_db.read(AppDatabase::keyboardApps)) {
        // `remove` must come first: it also strikes known apps off `unknown`, and one skipped here
        // would be treated as new. The time is saved again only after more than an hour, so 59
        // minutes write nothing and 61 do. A row without a time is always due.
        if (unknown.remove(row.bundleID) && now - row.lastSeen.value_or(Date::distantPast()) > lastSeenPrecision) {
            row.lastSeen = now;
            quietRows.push_back(row);
        }
    }

    // Until the grants are known, there is no telling which listeners were allowed long ago.
    const bool canJudge = hasBaseline && m_db.hasBaseline(permissionsBaseline);
    QList<MacText> newApps = unknown.keys();
    std::ranges::sort(newApps, MacOrder::less);
    for (const MacText& bundleID : newApps) {
        const KeyboardAppRecord row{bundleID, unknown[bundleID], now, !canJudge, now};
        if (!canJudge || m_db.read(isCoveredByGrant, bundleID)) {
            quietRows.push_back(row);
            continue;
        }
        // The row goes along with the alert and not into `quietRows`. Saved by itself, it would
        // make the app known even if storing the alert failed.
        m_keyboardBacklog.attemptPart(storingAnAlert, [&] {
            storeAlert(AlertDrafts::keyboardListener(bundleID, row.name), now,
                [&](Connection& db, bool) { AppDatabase::saveKeyboardApp(db, row); });
        });
    }
    saveAll(AppDatabase::saveKeyboardApp, quietRows);

    // Set last, so that a first comparison cut short by an exception is still the first when it is
    // repeated.
    if (!hasBaseline)
        m_db.setBaseline(keyboardBaseline, now);
}

} // namespace halvorin
