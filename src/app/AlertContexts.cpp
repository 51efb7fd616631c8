/*
 * Gathers the facts that stand beside an alert: whether its app runs, who signed it, whether its
 * cause is still there and which sensor session lay behind it. The constructor turns the history
 * and the list of running apps into sets and hashes, and of() then answers from those for one
 * alert after another. Files are looked at when an app is first asked about. The signer cache
 * belongs to the caller and can outlive one report.
 */
#include "app/AlertContexts.h"

#include "engine/DedupeKey.h"
#include "readers/AppNames.h"

namespace halvorin {

QString SignerCache::signer(const MacText& path, Date modified)
{
    auto entry = m_entries.find(path);
    // A new modification date replaces the entry under the same path, so a path holds one signer
    // at a time and an updated app is checked again.
    if (entry == m_entries.end() || entry->modified != modified)
        entry = m_entries.insert(path, {modified, AppNames::signer(path, m_signatures)});
    return entry->signer;
}

AlertContexts::AlertContexts(const History& history, const std::vector<AppRecord>& apps,
    const std::vector<PermissionRecord>& activePermissions, std::span<const AlertRecord* const> alerts,
    const Platform& platform, const AppNames* names, SignerCache& signers)
    : m_files(platform.files)
    , m_names(names)
    , m_signers(signers)
{
    for (const AppRecord& app : apps) {
        if (app.path)
            m_recordedPaths.insert(app.bundleID, *app.path);
    }
    for (const PermissionRecord& grant : activePermissions)
        m_grants.insert({grant.client, grant.service, grant.target});
    for (const RunningApplication& app : platform.workspace.runningApplications())
        m_running.insert(app.bundleID);
    for (const QuietRemote& app : history.read(AppDatabase::quietRemoteEntries))
        m_quiet.insert(app.bundleID);
    // Sessions are read for the apps that have a remote or microphone alert among those given, so
    // of() finds no session for an alert of another app.
    QSet<MacText> screenApps, lockedApps;
    for (const AlertRecord* alert : alerts) {
        if (const AlertType type = alert->alertType(); type == AlertType::remote)
            screenApps.insert(alert->bundleID);
        else if (type == AlertType::mic)
            lockedApps.insert(alert->bundleID);
    }
    const QString screen = rawValue(Sensor::screen);
    for (const SensorSession& session : history.read(AppDatabase::sessionsBehindAlerts, screenApps, lockedApps)) {
        // The two tests are independent: a screen session that was also locked goes into both
        // hashes. Appending keeps the order in which the history returns them, and the search in
        // sessionBehind() needs the latest first.
        if (session.sensor == screen)
            m_screenSessions[session.bundleID].sessions.push_back(session);
        if (session.locked)
            m_lockedSessions[session.bundleID].sessions.push_back(session);
    }
    for (auto* byApp : {&m_screenSessions, &m_lockedSessions}) {
        for (auto& [sessions, endedBy] : *byApp) {
            endedBy.resize(sessions.size());
            Date latest = Date::distantPast();
            // Runs from the oldest session to the latest and carries the latest end along. Ends of
            // 10:00, 15:00 and 09:00, latest session first, give 15:00, 15:00 and 09:00. A session
            // still open gives the distant future at its own place and at those of all later
            // sessions.
            for (size_t index = sessions.size(); index-- > 0;)
                endedBy[index] = latest = std::max(latest, sessions[index].ended.value_or(Date::distantFuture()));
        }
    }
}

AlertContext AlertContexts::of(const AlertRecord& alert, Date now, const Fmt& fmt)
{
    const AlertType type = alert.alertType();
    Insights::ContextInput input = {
        .alert = alert,
        .isRunning = !alert.bundleID.isEmpty() && m_running.contains(alert.bundleID),
        .now = now,
        .remoteQuiet = type == AlertType::remote && m_quiet.contains(alert.bundleID),
    };

    if (type != AlertType::startup) {
        const AppFile& file = fileOf(alert.bundleID);
        input.path = file.path;
        input.signer = file.signer;
        input.installed = file.installed;
    } else if (const auto path = DedupeKey::launchItemPathOf(alert.dedupeKey)) {
        input.causeStillThere = m_files.exists(*path);
        input.path = *input.causeStillThere ? path : std::nullopt;
    }

    if (isAboutGrant(type))
        input.causeStillThere = grantIsInForce(alert.dedupeKey);
    if (type == AlertType::remote || type == AlertType::mic)
        input.session = sessionBehind(alert);
    return Insights::alertContext(input, fmt);
}

const AlertContexts::AppFile& AlertContexts::fileOf(const MacText& bundleID)
{
    if (const auto known = m_appFiles.constFind(bundleID); known != m_appFiles.cend())
        return *known;

    // The empty entry goes in before the search, so an app whose file is not found is remembered
    // too and not looked for again. The returned reference holds until another app is added,
    // because a growing QHash moves its entries.
    AppFile& file = m_appFiles[bundleID];
    std::optional<MacText> path;
    if (m_recordedPaths.contains(bundleID))
        path = m_recordedPaths.value(bundleID);
    else if (const auto found = m_names ? m_names->url(bundleID) : std::nullopt)
        path = MacText(*found);
    if (!path)
        return file;
    if (const auto info = m_files.info(*path))
        file = {path, m_signers.signer(*path, info->modified), info->created};
    return file;
}

std::optional<bool> AlertContexts::grantIsInForce(const MacText& dedupeKey) const
{
    const auto grant = DedupeKey::grantOf(dedupeKey);
    // A key that names no grant gives no answer, which is not the same as a grant that was
    // withdrawn.
    return grant ? std::optional(m_grants.contains({grant->client, grant->service, grant->target})) : std::nullopt;
}

std::optional<SensorSession> AlertContexts::sessionBehind(const AlertRecord& alert) const
{
    const auto& byApp = alert.alertType() == AlertType::remote ? m_screenSessions : m_lockedSessions;
    const auto found = byApp.constFind(alert.bundleID);
    if (found == byApp.cend())
        return std::nullopt;

    // The latest session that began by the alert and had not ended a day before it. Each alert would otherwise pass
    // over every later session, and each that ended too early.
    const auto& [sessions, endedBy] = *found;
    // For an alert of Tuesday 12:00, a session must have started before 12:01 on Tuesday and ended
    // at 12:00 on Monday or later. The minute allows for a session recorded just after its alert.
    const Date lastStart = alert.created + 1min;
    const Date firstEnd = alert.created - 24h;
    auto index = size_t(std::ranges::partition_point(sessions, [&](const auto& use) {
        return use.started >= lastStart;
    }) - sessions.begin());
    // The search starts at the latest session that began early enough. It can stop at the first
    // place where endedBy is before firstEnd, since that session and all older ones ended too
    // early. A session that ended too early itself is passed over while an older one may still
    // fit.
    for (; index < sessions.size() && endedBy[index] >= firstEnd; ++index) {
        if (sessions[index].ended.value_or(Date::distantFuture()) >= firstEnd)
            return sessions[index];
    }
    return std::nullopt;
}

} // namespace halvorin
