#include "store/AppDatabase.h"
#include "store/Tables.h"

namespace halvorin {

namespace {

constexpr auto mergedPrefix = "merged|";
constexpr auto firstSeen = "First seen";

QString revisionText(const Expected<FileInfo>& info)
{
    if (!info)
        return "-";
    const FileInfo::Revision& revision = info->revision;
    return QString("%1:%2:%3:%4")
        .arg(revision.inode)
        .arg(revision.size)
        .arg(revision.modifiedNanoseconds)
        .arg(revision.changedNanoseconds);
}

/// A row of the older history that this one has not got yet.
template <typename Record, typename... Key>
bool isMissing(const Connection& db, const std::string& condition, const Key&... key)
{
    return Rows::count<Record>(db, "WHERE " + condition, key...) == 0;
}

AppDatabase::Merged merged(Connection& db, const Connection& older)
{
    AppDatabase::Merged merged;
    QSet<MacText> knownApps;
    for (const AppRecord& app : Rows::fetchAll<AppRecord>(older, "")) {
        if (auto known = Rows::fetchOne<AppRecord>(db, "WHERE bundleID = ?", app.bundleID)) {
            knownApps.insert(app.bundleID);
            if (app.lastForeground > known->lastForeground) {
                known->lastForeground = app.lastForeground;
                Rows::update(db, *known);
            }
        } else {
            Rows::insert(db, app);
        }
    }
    for (const AppEvent& event : Rows::fetchAll<AppEvent>(older, "ORDER BY id")) {
        if ((event.text != MacText(firstSeen) || !knownApps.contains(event.bundleID))
            && isMissing<AppEvent>(db, "bundleID = ? AND at = ? AND text = ?", event.bundleID, event.at, event.text))
            Rows::insert(db, event);
    }
    for (const AlertRecord& alert : Rows::fetchAll<AlertRecord>(older, "ORDER BY id")) {
        if (isMissing<AlertRecord>(db, "dedupeKey = ?", alert.dedupeKey)) {
            Rows::insert(db, alert);
            ++merged.alerts;
        }
    }

    // A session that the older version left open ended, at the latest, at its last heartbeat.
    const auto lastAlive = AppDatabase::metaDate(older, "heartbeat");
    for (SensorSession session : Rows::fetchAll<SensorSession>(older, "ORDER BY id")) {
        if (!session.ended && lastAlive)
            session.ended = std::max(session.started, *lastAlive);
        auto known = Rows::fetchOne<SensorSession>(
            db, "WHERE started = ? AND bundleID = ? AND sensor = ?", session.started, session.bundleID, session.sensor);
        if (!known) {
            Rows::insert(db, session);
            ++merged.sessions;
        } else if (!known->ended && session.ended) {
            known->ended = session.ended;
            Rows::update(db, *known);
        }
    }

    // What the older version took in quietly as there already, this version has yet to see, and to alert on.
    for (const PermissionRecord& grant : Rows::fetchAll<PermissionRecord>(older, "WHERE NOT baseline")) {
        if (isMissing<PermissionRecord>(
                db, "client = ? AND service = ? AND target = ?", grant.client, grant.service, grant.target)) {
            Rows::insert(db, grant);
            ++merged.changes;
        }
    }
    for (const LoginItemRecord& item : Rows::fetchAll<LoginItemRecord>(older, "WHERE NOT baseline")) {
        if (isMissing<LoginItemRecord>(db, "path = ?", item.path)) {
            Rows::insert(db, item);
            ++merged.changes;
        }
    }
    for (const KeyboardAppRecord& app : Rows::fetchAll<KeyboardAppRecord>(older, "WHERE NOT baseline")) {
        if (isMissing<KeyboardAppRecord>(db, "bundleID = ?", app.bundleID)) {
            Rows::insert(db, app);
            ++merged.changes;
        }
    }

    for (Statement rows = older.query("SELECT day, source FROM coverage"); rows.step();)
        AppDatabase::markCoverage(db, rows.row().get<QString>("day"), rows.row().get<QString>("source"));
    const auto silenced = AppDatabase::quietRemoteEntries(db);
    for (const QuietRemote& quiet : AppDatabase::quietRemoteEntries(older)) {
        if (std::ranges::find(silenced, quiet.bundleID, &QuietRemote::bundleID) == silenced.end())
            AppDatabase::setRemoteQuiet(db, true, quiet.bundleID, quiet.name);
    }
    return merged;
}

} // namespace

std::vector<AppDatabase::Merged> AppDatabase::mergeOlderHistories(Files& files) const
{
    std::vector<Merged> all;
    const auto folder = directory(files);
    if (!folder)
        return all;
    for (const auto& migration : std::span(migrations).first(migrations.size() - 1)) {
        const QString name = besideName(migration.identifier);
        const QString path = *folder + "/" + name;
        const auto info = files.entryInfo(path);
        if (!info || info->kind != FileInfo::Kind::regular)
            continue;
        // Read again only once that version has written it again.
        const QString revision = revisionText(info) + "|" + revisionText(files.entryInfo(path + "-wal"));
        const QString mark = mergedPrefix + name;
        try {
            if (read(metaValue, mark) == revision)
                continue;
            Connection older(files.ownNativePath(path), Connection::Access::readOnly, 2s);
            // It may have been written by anyone since.
            older.distrustContent(1 << 20, 100'000'000);
            Merged counts = write([&](Connection& db) {
                auto counts = older.read([&](const Connection& snapshot) { return merged(db, snapshot); });
                setMetaValue(db, mark, revision);
                return counts;
            });
            counts.file = name;
            if (counts.alerts + counts.sessions + counts.changes > 0)
                all.push_back(counts);
        } catch (const DatabaseError&) {
            // Tried again at the next start.
        }
    }
    return all;
}

} // namespace halvorin
