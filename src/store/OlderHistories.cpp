#include "store/OlderHistories.h"

#include "store/Tables.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace halvorin {

namespace {

/// The revision of an older history that was taken over whole.
constexpr auto mergedPrefix = "merged|";
/// How far the takeover of a revision came.
constexpr auto mergingPrefix = "merging|";
constexpr auto firstSeen = "First seen";
/// Few enough that a step takes some milliseconds, so that watching and a quit wait for no more.
constexpr qint64 rowsPerStep = 500;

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

/// What this history still holds: nothing from before its last erase, and nothing from before its oldest week.
struct Horizon {
    std::optional<Date> erasedAt;
    Date oldestKept;

    static Horizon of(const Connection& db, Date oldestKept) { return {AppDatabase::erasedAt(db), oldestKept}; }

    bool wasErased(Date date) const { return erasedAt && date < *erasedAt; }
    bool keeps(Date date) const { return !wasErased(date) && date >= oldestKept; }
    bool keeps(const std::optional<Date>& ended) const { return !ended || keeps(*ended); }
};

/// A row of the older history that this one has not got yet.
template <typename Record, typename... Key>
bool isMissing(const Connection& db, const std::string& condition, const Key&... key)
{
    return Rows::count<Record>(db, "WHERE " + condition, key...) == 0;
}

void blank(AlertRecord& alert)
{
    alert.title = alert.body = alert.detail = alert.appName = MacText();
}

/// The alert as an erase and pruning would have left it, or nothing where they would have deleted it.
std::optional<AlertRecord> asKept(AlertRecord alert, const Horizon& horizon)
{
    if (horizon.wasErased(alert.created)) {
        if (std::ranges::count(AppDatabase::erasedAlertTypes, alert.alertType()) > 0)
            return std::nullopt;
        blank(alert);
        alert.state = rawValue(AlertState::fine);
        alert.resolvedAt.reset();
        alert.created = Date();
    } else if (alert.created < horizon.oldestKept && !alert.isNew()) {
        blank(alert);
    }
    return alert;
}

/// What the older version alerted on and knew, which this history must know before its first reading.
OlderHistories::Merged takeOverWhatWasKnown(
    Connection& db, const Connection& older, const Horizon& horizon, const Calendar& calendar)
{
    OlderHistories::Merged merged;
    for (AppRecord app : Rows::fetchAll<AppRecord>(older, "")) {
        if (app.lastForeground && horizon.wasErased(*app.lastForeground))
            app.lastForeground.reset();
        if (auto known = AppDatabase::app(db, app.bundleID)) {
            if (app.lastForeground > known->lastForeground) {
                known->lastForeground = app.lastForeground;
                Rows::update(db, *known);
            }
        } else {
            Rows::insert(db, app);
        }
    }
    for (const AlertRecord& alert : Rows::fetchAll<AlertRecord>(older, "ORDER BY id")) {
        const auto kept = asKept(alert, horizon);
        if (kept && isMissing<AlertRecord>(db, "dedupeKey = ?", alert.dedupeKey)) {
            Rows::insert(db, *kept);
            ++merged.alerts;
        }
    }

    // What the older version took in quietly as there already, this version has yet to see, and to alert on.
    for (const PermissionRecord& grant : Rows::fetchAll<PermissionRecord>(older, "WHERE NOT baseline")) {
        if (horizon.keeps(grant.revokedAt)
            && isMissing<PermissionRecord>(
                db, "client = ? AND service = ? AND target = ?", grant.client, grant.service, grant.target)) {
            Rows::insert(db, grant);
            ++merged.changes;
        }
    }
    for (const LoginItemRecord& item : Rows::fetchAll<LoginItemRecord>(older, "WHERE NOT baseline")) {
        if (horizon.keeps(item.removedAt) && isMissing<LoginItemRecord>(db, "path = ?", item.path)) {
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

    const QString oldestDay = AppDatabase::dayKey(
        horizon.erasedAt ? std::max(*horizon.erasedAt, horizon.oldestKept) : horizon.oldestKept, calendar);
    for (Statement rows = older.query("SELECT day, source FROM coverage WHERE day >= ?", oldestDay); rows.step();)
        AppDatabase::markCoverage(db, rows.row().get<QString>("day"), rows.row().get<QString>("source"));
    const auto silenced = AppDatabase::quietRemoteEntries(db);
    for (const QuietRemote& quiet : AppDatabase::quietRemoteEntries(older)) {
        if (std::ranges::find(silenced, quiet.bundleID, &QuietRemote::bundleID) == silenced.end())
            AppDatabase::setRemoteQuiet(db, true, quiet.bundleID, quiet.name);
    }
    return merged;
}

/// How far the takeover of one revision of an older history came: the sessions, then the events, each by its id.
struct Progress {
    enum class Table { sessions, events };

    Table table = Table::sessions;
    qint64 after = 0;
    OlderHistories::Merged counts;

    QString encoded(const QString& revision) const
    {
        return QString::fromUtf8(QJsonDocument(
            QJsonObject{{"revision", revision}, {"table", table == Table::sessions ? "sessions" : "events"},
                {"after", after}, {"alerts", counts.alerts}, {"sessions", counts.sessions},
                {"changes",
                    counts.changes}}).toJson(QJsonDocument::Compact));
    }

    /// Nothing unless it tells of this revision.
    static std::optional<Progress> decoded(const std::optional<QString>& text, const QString& revision)
    {
        const QJsonObject object = QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).object();
        if (object["revision"].toString() != revision)
            return std::nullopt;
        const auto number = [&](const char* key) { return qint64(object[key].toDouble()); };
        return Progress{object["table"].toString() == "events" ? Table::events : Table::sessions, number("after"),
            {QString(), number("alerts"), number("sessions"), number("changes")}};
    }
};

void takeOverSession(Connection& db, SensorSession session, const std::optional<Date>& lastAlive,
    const Horizon& horizon, Progress& progress)
{
    // A session that the older version left open ended, at the latest, at its last heartbeat; without one, nothing
    // says that it lasted at all.
    if (!session.ended)
        session.ended = std::max(session.started, lastAlive.value_or(session.started));
    if (horizon.wasErased(session.started) || !horizon.keeps(session.ended))
        return;
    auto known = Rows::fetchOne<SensorSession>(
        db, "WHERE started = ? AND bundleID = ? AND sensor = ?", session.started, session.bundleID, session.sensor);
    if (!known) {
        Rows::insert(db, session);
        ++progress.counts.sessions;
    } else if (!known->ended) {
        known->ended = session.ended;
        Rows::update(db, *known);
    }
}

void takeOverEvent(Connection& db, const AppEvent& event, const Horizon& horizon)
{
    if (!horizon.keeps(event.at))
        return;
    // Only an app that this history first saw through the older one has the older one's first sight of it.
    if (event.text == MacText(firstSeen)) {
        const auto app = AppDatabase::app(db, event.bundleID);
        if (!app || app->firstSeen != event.at)
            return;
    }
    if (isMissing<AppEvent>(db, "bundleID = ? AND at = ? AND text = ?", event.bundleID, event.at, event.text))
        Rows::insert(db, event);
}

/// Takes over the next rows of what happened; false when there were no more.
bool takeOverWhatHappened(Connection& db, const Connection& older, const std::optional<Date>& lastAlive,
    const Horizon& horizon, Progress& progress)
{
    qint64 taken = 0;
    if (progress.table == Progress::Table::sessions) {
        for (const SensorSession& session :
            Rows::fetchAll<SensorSession>(older, "WHERE id > ? ORDER BY id LIMIT ?", progress.after, rowsPerStep)) {
            progress.after = session.id.value_or(progress.after);
            takeOverSession(db, session, lastAlive, horizon, progress);
            ++taken;
        }
        if (taken < rowsPerStep)
            progress = {Progress::Table::events, 0, progress.counts};
        return true;
    }
    for (const AppEvent& event :
        Rows::fetchAll<AppEvent>(older, "WHERE id > ? ORDER BY id LIMIT ?", progress.after, rowsPerStep)) {
        progress.after = event.id.value_or(progress.after);
        takeOverEvent(db, event, horizon);
        ++taken;
    }
    return taken == rowsPerStep;
}

} // namespace

struct OlderHistories::Pending {
    QString name;
    QString revision;
    std::unique_ptr<Connection> older;
    std::optional<Date> lastAlive;
    Progress progress;
};

OlderHistories::OlderHistories(AppDatabase history, Files& files, Date oldestKept, const Calendar& calendar)
    : m_history(std::move(history))
{
    const auto folder = AppDatabase::directory(files);
    if (!folder)
        return;
    for (const auto& migration : std::span(AppDatabase::migrations).first(AppDatabase::migrations.size() - 1)) {
        const QString name = AppDatabase::besideName(migration.identifier);
        const QString path = *folder + "/" + name;
        const auto info = files.entryInfo(path);
        if (!info || info->kind != FileInfo::Kind::regular)
            continue;
        // Read again only once that version has written it again. Reading it leaves an empty log, which says nothing.
        const auto log = files.entryInfo(path + "-wal");
        const QString revision = revisionText(info) + "|" + (log && log->size > 0 ? revisionText(log) : "-");
        try {
            if (m_history.read(AppDatabase::metaValue, mergedPrefix + name) == revision)
                continue;
            auto pending = std::make_unique<Pending>(Pending{name, revision,
                std::make_unique<Connection>(files.ownNativePath(path), Connection::Access::readOnly, 2s)});
            // It may have been written by anyone since.
            pending->older->distrustContent(1 << 20, 100'000'000);
            pending->lastAlive =
                pending->older->read([](const Connection& older) { return AppDatabase::metaDate(older, "heartbeat"); });
            const QString mark = mergingPrefix + name;
            pending->progress = m_history.write([&](Connection& db) {
                if (auto progress = Progress::decoded(AppDatabase::metaValue(db, mark), revision))
                    return *progress;
                const Horizon horizon = Horizon::of(db, oldestKept);
                const Progress begun{.counts = pending->older->read([&](const Connection& older) {
                    return takeOverWhatWasKnown(db, older, horizon, calendar);
                })};
                AppDatabase::setMetaValue(db, mark, begun.encoded(revision));
                return begun;
            });
            m_pending.push_back(std::move(pending));
        } catch (const DatabaseError&) {
            // Tried again at the next start.
        }
    }
}

OlderHistories::~OlderHistories() = default;

bool OlderHistories::step(Date oldestKept)
{
    if (m_pending.empty())
        return false;
    Pending& pending = *m_pending.front();
    try {
        Progress next = pending.progress;
        const bool isDone = m_history.write([&](Connection& db) {
            const Horizon horizon = Horizon::of(db, oldestKept);
            const bool more = pending.older->read([&](const Connection& older) {
                return takeOverWhatHappened(db, older, pending.lastAlive, horizon, next);
            });
            if (more) {
                AppDatabase::setMetaValue(db, mergingPrefix + pending.name, next.encoded(pending.revision));
            } else {
                AppDatabase::setMetaValue(db, mergedPrefix + pending.name, pending.revision);
                db.execute("DELETE FROM meta WHERE key = ?", mergingPrefix + pending.name);
            }
            return !more;
        });
        pending.progress = next;
        if (!isDone)
            return true;
        Merged counts = next.counts;
        counts.file = pending.name;
        if (counts.alerts + counts.sessions + counts.changes > 0)
            m_finished.push_back(counts);
    } catch (const DatabaseError&) {
        // Tried again at the next start, from where it came.
    }
    m_pending.erase(m_pending.begin());
    return !m_pending.empty();
}

std::vector<OlderHistories::Merged> OlderHistories::takeFinished()
{
    return std::exchange(m_finished, {});
}

} // namespace halvorin
