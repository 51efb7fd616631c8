/*
 * Follows the system's permission grants and records what was added or revoked since the last
 * reading. `recordPermissions` sorts out failed reads and sends good ones through the backlog to
 * `compareGrants`. That treats added grants as baseline, or one by one through `recordNewGrant`,
 * and passes lost ones to `recordRevocation`. `m_missingLastTime` links one reading to the next,
 * so comparisons must run in the order of the readings.
 */
#include "base/MainThread.h"
#include "engine/AlertDrafts.h"
#include "engine/DedupeKey.h"
#include "engine/Engine.h"
#include "engine/PermissionDiff.h"
#include "engine/ServiceLabels.h"

namespace halvorin {

namespace {

// Ten added grants are still handled one by one; eleven are recorded quietly.
constexpr size_t mostNewGrantsAtOnce = 10;
constexpr int failuresBeforeReporting = 3;

QSet<PermissionKey> activeKeys(const Connection& db)
{
    QSet<PermissionKey> keys;
    for (const PermissionRecord& row : AppDatabase::activePermissions(db))
        keys.insert({row.client, row.service, row.target});
    return keys;
}

/// Resolves the grant's alerts, or without a date reopens them. Returns those that were still new.
std::vector<AlertID> resolveAlertsOf(Connection& db, const PermissionKey& key, std::optional<Date> date)
{
    // The grant's key does not say under which of the two types its alert was stored, so both are
    // tried.
    std::vector<AlertID> ids;
    for (const AlertType type : {AlertType::permission, AlertType::agent}) {
        const MacText alertKey = DedupeKey::grant(type, key.client, key.service, key.target);
        std::ranges::copy(AppDatabase::resolveAlertWithKey(db, alertKey, date), std::back_inserter(ids));
    }
    return ids;
}

void saveGrant(Connection& db, const TCCGrant& grant, const MacText& appName, bool baseline, Date now)
{
    const PermissionKey key = grant.key();
    AppDatabase::savePermission(db, {key.client, key.service, key.target, appName, now, baseline});
    // A grant that is active again reopens the alerts that its revocation had resolved.
    resolveAlertsOf(db, key, std::nullopt);
}

} // namespace

void Engine::recordPermissions(const TCCReading& reading, Date now)
{
    assertMainThread();
    if (!reading) {
        // A failed read ends here, before any comparison, so it cannot make stored grants look
        // revoked.
        notePermissionFailure(reading.error());
        return;
    }
    m_permissionFailures = 0;
    markCovered(Source::permissions, now);
    m_grantBacklog.record(
        "Recording permissions", *reading, [this, now](const auto& grants) { compareGrants(grants, now); });
    if (std::exchange(m_permissionsError, std::nullopt))
        onChange();
}

void Engine::notePermissionFailure(TCCError error)
{
    // `failed` may always pass, and `unsupportedSchema` never does. Other errors may pass only if
    // permissions have been read before.
    const bool mayPass =
        error == TCCError::failed || (error != TCCError::unsupportedSchema && lastRead(Source::permissions));
    // The count goes up first, whatever the error. One that may pass is held back twice and
    // reported the third time in a row; the others are reported at once.
    if (++m_permissionFailures < failuresBeforeReporting && mayPass)
        return;
    // The same error again changes nothing, so `onChange` runs only when the reported error
    // differs.
    if (std::exchange(m_permissionsError, error) != error)
        onChange();
}

void Engine::compareGrants(const std::vector<TCCGrant>& grants, Date now)
{
    const bool hasBaseline = m_db.hasBaseline(permissionsBaseline);
    const auto [added, removed] = PermissionDiff::compute(grants, m_db.read(activeKeys));

    if (!hasBaseline) {
        recordGrantsQuietly(added, now);
    } else if (added.size() > mostNewGrantsAtOnce) {
        recordGrantsQuietly(added, now);
        m_platform.log.write(Log::Category::engine, Log::Level::notice,
            "Recorded " + QString::number(added.size()) + " grants quietly: too many at once to be new");
    } else {
        for (const TCCGrant& grant : added)
            recordNewGrant(grant, now);
    }

    // A read during the system's own write can miss a row, so a grant must be gone twice.
    bool changed = !added.empty();
    for (const PermissionKey& key : removed) {
        // A grant missing from one reading is only noted; if the next reading lacks it too, it is
        // revoked.
        if (m_missingLastTime.contains(key)) {
            recordRevocation(key, hasBaseline, now);
            changed = true;
        }
    }
    if (!hasBaseline)
        m_db.setBaseline(permissionsBaseline, now);
    // Replaced as a whole, so a grant that was seen in between starts anew: gone, back and gone
    // again is no revocation yet.
    m_missingLastTime = {removed.begin(), removed.end()};
    if (changed)
        onChange();
}

void Engine::recordGrantsQuietly(const std::vector<TCCGrant>& grants, Date now)
{
    m_db.write([&](Connection& db) {
        for (const TCCGrant& grant : grants)
            saveGrant(db, grant, m_names.displayName(grant.lookupID()), true, now);
    });
    // A grant that waited in the journal with its alert is now part of what was already there.
    for (const TCCGrant& grant : grants) {
        // This comes after the write, so if that throws, the waiting alerts stay in the journal.
        const PermissionKey key = grant.key();
        for (const AlertType type : {AlertType::permission, AlertType::agent})
            m_journal.forgetAlert(DedupeKey::grant(type, key.client, key.service, key.target));
    }
}

void Engine::recordNewGrant(const TCCGrant& grant, Date now)
{
    const MacText& client = grant.client;
    const MacText name = m_names.displayName(grant.lookupID());
    const MacText target = targetName(grant.target);
    const MacText got = "Got " + grantLabel(grant.service, target);
    const auto draft =
        AlertDrafts::permissionGranted(grant, name, target, isAgentHost(client), cliAgentsRunning(client));
    // A client given as a path is no app with a bundle ID, so no app row is noted for it.
    if (!grant.clientIsPath) {
        try {
            m_db.write([&](Connection& db) {
                const auto path = m_names.url(grant.lookupID());
                AppDatabase::noteApp(db, client, name, path ? std::optional(MacText(*path)) : std::nullopt, false, now);
            });
        } catch (const DatabaseError&) {
            // The exception leaves before `storeAlert` is reached, so the draft has to be kept
            // here or it would be lost.
            if (draft)
                keepUnsaved(*draft, now);
            throw;
        }
    }
    if (!draft) {
        // A grant that calls for no alert still leaves an event in the history, written together
        // with its row.
        m_db.write([&](Connection& db) {
            AppDatabase::insertEvent(db, client, now, MacText(got), false);
            saveGrant(db, grant, name, false, now);
        });
        return;
    }
    storeAlert(*draft, now, [&](Connection& db, bool isNew) {
        // An alert that an earlier run kept unsaved comes before its grant, which is then no return.
        const PermissionKey key = grant.key();
        // This must be asked before `saveGrant` writes the grant, or a first grant could pass for
        // a return.
        if (!isNew && AppDatabase::wasGranted(db, key.client, key.service, key.target))
            AppDatabase::insertEvent(db, client, now, MacText(got + " again"), false);
        saveGrant(db, grant, name, false, now);
    });
}

void Engine::recordRevocation(const PermissionKey& key, bool withEvent, Date now)
{
    withdrawNotifications(m_db.write([&](Connection& db) {
        AppDatabase::markPermissionRevoked(db, now, key.client, key.service, key.target);
        // A service that is not among our cases has no label, so its grant is revoked and its
        // alerts resolved without an event. The same holds before there is a baseline.
        if (const auto service = fromRawValue<TCCService>(key.service); service && withEvent)
            AppDatabase::insertEvent(
                db, key.client, now, "Lost " + grantLabel(*service, targetName(key.target)), false);
        return resolveAlertsOf(db, key, now);
    }));
}

MacText Engine::targetName(const MacText& target) const
{
    // Grants without a target keep an empty name, so no name is looked up for them.
    return target.isEmpty() ? MacText() : m_names.displayName(target);
}

} // namespace halvorin
