/*
 * Compares each scan of launch items with the active rows and turns the differences into alerts,
 * quiet saves or removals. `recordLaunchItems` passes the scan through the backlog to
 * `compareLaunchItems`, which takes each item it finds off `unseen`. What remains there counts as
 * removed, unless the scan could not have seen it. The path identifies an item throughout.
 */
#include "engine/AlertDrafts.h"
#include "engine/DedupeKey.h"
#include "engine/Engine.h"

namespace halvorin {

namespace {

constexpr auto startupBaseline = "startup";

QHash<MacText, LoginItemRecord> activeItemsByPath(const Connection& db)
{
    QHash<MacText, LoginItemRecord> rows;
    for (const LoginItemRecord& row : AppDatabase::activeLoginItems(db))
        rows.insert(row.path, row);
    return rows;
}

/// Whether the scan can have missed an item that is still there.
bool isInBlindSpot(const MacText& item, const LaunchItems::Scan& scan)
{
    // The added slash keeps the match to whole folder names: an unreadable `/a/b` hides
    // `/a/b/c.plist` but not `/a/bc/d.plist`.
    return scan.unparsed.contains(item) || std::ranges::any_of(scan.unreadable, [&](const QString& folder) {
        return item.startsWith(MacText(folder + "/"));
    });
}

} // namespace

void Engine::recordLaunchItems(const LaunchItems::Scan& scan, Date now)
{
    // One unreadable folder is enough to leave the time uncovered, but the folders that could be
    // read are still compared.
    if (scan.unreadable.isEmpty())
        markCovered(Source::startup, now);
    m_launchBacklog.record(
        "Recording login items", scan, [this, now](const auto& reading) { compareLaunchItems(reading, now); });
}

void Engine::compareLaunchItems(const LaunchItems::Scan& scan, Date now)
{
    const bool hasBaseline = m_db.hasBaseline(startupBaseline);
    auto unseen = m_db.read(activeItemsByPath);

    std::vector<LoginItemRecord> quietRows;
    for (const LaunchItems::Item& item : scan.items) {
        if (!unseen.contains(item.path)) {
            // Items found before there is a baseline are marked as part of it and raise no alert.
            const LoginItemRecord row{item.path, item.label, item.owner, now, !hasBaseline, item.program};
            if (hasBaseline)
                alertOnLaunchItem(AlertDrafts::launchItemAdded(item), row, now);
            else
                quietRows.push_back(row);
            continue;
        }
        LoginItemRecord row = unseen.take(item.path);
        const auto before = std::exchange(row.program, item.program);
        // Only the program decides here, so a new label or owner alone leaves the row as it is.
        if (before == item.program)
            continue;
        // A row from before programs were kept only learns its program.
        if (before)
            row.owner = item.owner;
        // Programs that are equal once `withoutVersions` has been applied to both only update the
        // row. An alert needs a difference that remains after that.
        if (before && LaunchItems::withoutVersions(*before) != LaunchItems::withoutVersions(item.program))
            alertOnLaunchItem(AlertDrafts::launchItemChanged(item), row, now);
        else
            quietRows.push_back(row);
    }
    saveAll(AppDatabase::saveLoginItem, quietRows);

    for (const LoginItemRecord& row : std::as_const(unseen)) {
        if (!isInBlindSpot(row.path, scan))
            recordLaunchItemRemoval(row.path, now);
    }
    if (!hasBaseline)
        m_db.setBaseline(startupBaseline, now);
}

void Engine::alertOnLaunchItem(const AlertDraft& draft, const LoginItemRecord& row, Date now)
{
    m_launchBacklog.attemptPart(storingAnAlert, [&] {
        const bool isNew = storeAlert(draft, now, [&](Connection& db, bool) {
            AppDatabase::saveLoginItem(db, row);
            // An item that is back has its old alert, which no longer counts as resolved.
            AppDatabase::resolveAlertWithKey(db, draft.dedupeKey, std::nullopt);
        });
        // When the alert is not new, the row and the reopened alert have still changed, so
        // `onChange` is called here.
        if (!isNew)
            onChange();
    });
}

void Engine::recordLaunchItemRemoval(const MacText& path, Date now)
{
    // The prefix covers the alerts for each program the item has had: after a change from A to B,
    // both `path|A` and `path|B` are resolved. The alerts that this returns have their
    // notifications withdrawn.
    withdrawNotifications(m_db.write([&](Connection& db) {
        AppDatabase::markLoginItemRemoved(db, now, path);
        return AppDatabase::resolveAlerts(db, DedupeKey::launchItemPrefix(path), now);
    }));
    onChange();
}

} // namespace halvorin
