#pragma once

#include "base/Calendar.h"
#include "base/Expected.h"
#include "platform/Files.h"
#include "store/Attribution.h"
#include "store/DatabaseWriter.h"
#include "store/Records.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace halvorin {

/// The history. Copies share one open database, and failures are thrown as `DatabaseError`.
///
/// Operations that take a connection are combined inside the caller's block; the others open their own.
///
///     const auto apps = history.read(AppDatabase::allApps);
///     history.write(AppDatabase::setAlertState, AlertState::fine, id);
///     history.write([&](Connection& db) { ... });
///
/// A span `from`, `to` includes its start and excludes its end.
class AppDatabase {
public:
    explicit AppDatabase(std::shared_ptr<DatabaseWriter> writer);

    template <typename Block, typename... Arguments>
    auto read(Block&& block, const Arguments&... arguments) const
    {
        return m_writer->read([&](const Connection& db) { return block(db, arguments...); });
    }

    template <typename Block, typename... Arguments>
    auto write(Block&& block, const Arguments&... arguments) const
    {
        return m_writer->write([&](Connection& db) { return block(db, arguments...); });
    }

    // The data folder and the file

    /// The history file, or the one that this version keeps beside a newer version's, which it leaves as it is.
    enum class HistoryFile { usual, beside };

    /// The data folder, created when it is missing and closed to other users. Whatever else stands in its place, a
    /// link above all, is moved aside first (`Files::claim`).
    static Expected<QString> directory(Files& files);
    static QString historyPath(const QString& folder, HistoryFile file);
    /// The name of the history that a version whose last migration this is keeps beside a newer version's.
    static QString besideName(const char* lastMigration);
    /// Opens or creates the history file, migrates it and checks it. What stands in place of the file or its
    /// companions and is not a plain file is moved aside first, and SQLite follows no link there.
    static std::shared_ptr<DatabaseWriter> openWriter(Files& files, HistoryFile file = HistoryFile::usual);
    static std::shared_ptr<DatabaseWriter> openInMemory();

    /// Renames the history file so that the next opening starts afresh; false when nothing was moved.
    static bool moveDamagedAside(Date now, const Calendar& calendar, Files& files);
    /// The bytes on disk of the history file and its two companions.
    static qint64 fileSize(Files& files);
    static std::optional<QString> quickCheck(const Connection& db);
    /// "2026-03-02", the day that `calendar` shows.
    static QString dayKey(Date date, const Calendar& calendar);

    static void migrationV1(Connection& db);
    static void migrationV2(Connection& db);
    static void migrationV3(Connection& db);
    static void migrationV4(Connection& db);
    static void migrationV5(Connection& db);
    static void migrationV6(Connection& db);
    static void migrationV7(Connection& db);
    static constexpr std::array<DatabaseWriter::Migration, 7> migrations = {{{"v1", migrationV1}, {"v2", migrationV2},
        {"v3", migrationV3}, {"v4", migrationV4}, {"v5", migrationV5}, {"v6", migrationV6}, {"v7", migrationV7}}};

    // Keys and values

    static std::optional<QString> metaValue(const Connection& db, const QString& key);
    /// Nothing also when the value is not a date.
    static std::optional<Date> metaDate(const Connection& db, const QString& key);
    static void setMetaValue(Connection& db, const QString& key, const QString& value);
    bool metaKeyExists(const QString& key) const;
    /// When watching began; stores `now` when that is not known yet.
    Date firstRunDate(Date now) const;
    bool hasBaseline(const QString& source) const;
    void setBaseline(const QString& source, Date date) const;
    /// Whether the user has silenced this remote-control app.
    bool isRemoteQuiet(const MacText& bundleID) const;
    static void setRemoteQuiet(Connection& db, bool quiet, const MacText& bundleID, const MacText& name);
    /// Ordered by name.
    static std::vector<QuietRemote> quietRemoteEntries(const Connection& db);

    // Apps, grants, login items, keystroke apps and addresses

    struct NetCount {
        Date hour;
        qint64 count = 0;

        bool operator==(const NetCount&) const = default;
    };

    /// Adds an unknown app with the event "First seen". A known one takes what is given of a real name and a path.
    static void noteApp(Connection& db, const MacText& bundleID, const MacText& name,
        const std::optional<MacText>& path, bool foreground, Date now);
    static std::optional<AppRecord> app(const Connection& db, const MacText& bundleID);
    /// Ordered by name, as the user's language orders.
    static std::vector<AppRecord> allApps(const Connection& db);
    static qint64 appCount(const Connection& db);

    static std::vector<PermissionRecord> activePermissions(const Connection& db);
    /// Grants gained (not as a baseline) or revoked within the span.
    static std::vector<PermissionRecord> permissionChanges(const Connection& db, Date from, Date to);
    /// Active grants only.
    static std::vector<PermissionRecord> permissionsOfClient(const Connection& db, const MacText& client);
    /// Whether the grant was recorded, whether or not it was revoked since.
    static bool wasGranted(const Connection& db, const MacText& client, const QString& service, const MacText& target);
    static void savePermission(Connection& db, const PermissionRecord& permission);
    static void markPermissionRevoked(
        Connection& db, Date date, const MacText& client, const QString& service, const MacText& target);

    static std::vector<LoginItemRecord> activeLoginItems(const Connection& db);
    static std::vector<LoginItemRecord> allLoginItems(const Connection& db);
    static void saveLoginItem(Connection& db, const LoginItemRecord& item);
    static void markLoginItemRemoved(Connection& db, Date date, const MacText& path);

    static std::vector<KeyboardAppRecord> keyboardApps(const Connection& db);
    static void saveKeyboardApp(Connection& db, const KeyboardAppRecord& app);

    static std::vector<NetHostRecord> netHosts(const Connection& db, const MacText& bundleID);
    static std::vector<NetCount> netCounts(
        const Connection& db, const MacText& bundleID, const QString& host, Date from, Date to);
    /// Each app's busiest host.
    static QHash<MacText, QString> netTotals(const Connection& db, Date from, Date to);

    // Alerts and app events

    struct AlertFilter {
        std::optional<AlertState> state;
        std::optional<Date> from;
        std::optional<Date> to;
    };

    /// Stores the alert with its app event; nothing when its key is taken, even by a blanked alert.
    static std::optional<AlertRecord> insertAlert(Connection& db, const AlertDraft& draft, Date now, AlertState state);
    static std::optional<AlertRecord> alert(const Connection& db, AlertID id);
    /// Both list the newest first and leave blanked alerts out.
    static std::vector<AlertRecord> alerts(const Connection& db, const AlertFilter& filter);
    static std::vector<AlertRecord> alertsOfApp(const Connection& db, const MacText& bundleID);
    /// Marks the alerts whose key begins with `prefix` as resolved at `date`, or, without one, as unresolved.
    /// Returns those that were still new and have thereby become reviewed.
    static std::vector<AlertID> resolveAlerts(Connection& db, const MacText& prefix, std::optional<Date> date);
    /// The same for the alert with exactly this key.
    static std::vector<AlertID> resolveAlertWithKey(Connection& db, const MacText& key, std::optional<Date> date);
    static void setAlertState(Connection& db, AlertState state, AlertID id);
    /// A blanked alert stays blank.
    static std::optional<AlertRecord> updateAlertText(
        Connection& db, const MacText& body, const MacText& detail, const MacText& key);
    static bool hasAlertWithPrefix(const Connection& db, const MacText& prefix);

    static void insertEvent(Connection& db, const MacText& bundleID, Date date, const MacText& text, bool warn);
    /// The newest first.
    static std::vector<AppEvent> eventsOfApp(const Connection& db, const MacText& bundleID, int limit);

    // Sensor sessions and coverage

    /// The session that began then, which is stored once however often it is started.
    static SensorSession startSession(Connection& db, const Attribution& attribution, Date started, bool locked);
    /// Closes the latest open session of that app and sensor that began by `at`.
    static std::optional<SensorSession> endSession(Connection& db, const Attribution& attribution, Date at);
    /// Closes the open session of that app and sensor that began at `started`. No session ends before its start.
    static std::optional<SensorSession> endSessionStartedAt(
        Connection& db, const Attribution& attribution, Date started, Date at);
    /// No session ends before its start.
    static void closeOpenSessions(Connection& db, Date at);
    static std::vector<SensorSession> openLockedSessions(const Connection& db);
    /// The sessions that touch the span, the oldest first.
    static std::vector<SensorSession> sessions(const Connection& db, Date from, Date to);
    /// The newest first.
    static std::vector<SensorSession> sessionsOfApp(const Connection& db, const MacText& bundleID, Date from, Date to);
    /// All that a `remote` alert of one of `screenApps` or a `mic` alert of one of `lockedApps` can be about: those
    /// apps' screen sessions, or their locked ones. The newest first.
    static std::vector<SensorSession> sessionsBehindAlerts(
        const Connection& db, const QSet<MacText>& screenApps, const QSet<MacText>& lockedApps);

    static void markCoverage(Connection& db, const QString& day, const QString& source);
    /// The sources that were read on each of these days; a day without any has no entry.
    static QHash<QString, QSet<QString>> coverage(const Connection& db, const QStringList& days);

    // Forgetting. What happened goes; what is known stays, so that nothing alerts a second time.

    static void prune(Connection& db, Date cutoff, const Calendar& calendar);
    /// Afterwards nothing erased can be found in the bytes of the files.
    void eraseHistory(Date now) const;
    static void eraseTables(Connection& db);
    /// When the history was last erased.
    static std::optional<Date> erasedAt(const Connection& db);
    /// Alerts about moments rather than standing facts: an erase deletes them, keys and all.
    static constexpr std::array erasedAlertTypes = {AlertType::mic, AlertType::remote, AlertType::sleeper};

private:
    static constexpr QLatin1StringView quietRemotePrefix{"quiet_remote|"};

    std::shared_ptr<DatabaseWriter> m_writer;
};

} // namespace halvorin
