#pragma once

#include "base/Keys.h"
#include "insights/AIAppState.h"
#include "insights/AlertContext.h"

#include <QHash>

namespace halvorin {

/// One week of history, from Monday to Monday, as the report window shows it and its exports print it.
struct WeeklyReport {
    /// How many sessions of each sensor started on one day.
    struct Day {
        /// "Mon"
        QString label;
        int camera = 0;
        int mic = 0;
        int screen = 0;

        QString id() const { return label; }
        bool operator==(const Day&) const = default;
    };

    /// One figure of the week.
    struct Stat {
        /// The raw value is the figure's title.
        enum class Kind { camera, microphone, screen, keyboard, remote, newAccess };

        Kind kind = Kind::camera;
        QString value;
        /// The line under the value.
        QString note;
        bool warn = false;
        /// A second line, which may be empty.
        QString more;
        /// A highlighted tag.
        std::optional<QString> flag;

        QString id() const;
        bool operator==(const Stat&) const = default;
    };

    /// An AI app or a command-line agent in brief.
    struct AIRow {
        MacText name;
        /// Its strongest access.
        QString can;
        /// The hosts that it reached, or what changed.
        QString detail;
        bool detailIsHost = false;
        QString status;
        Tone tone = Tone::plain;
        MacText bundleID;
        std::optional<MacText> path;

        QString id() const { return (bundleID.isEmpty() ? name : bundleID).key(); }
        bool operator==(const AIRow&) const = default;
    };

    /// One line of "Most active apps". Apps that share a name share a line.
    struct AppRow {
        /// Stands in a cell that has nothing to say.
        static inline const QString nothing = QStringLiteral("–");

        MacText name;
        int camera = 0;
        int mic = 0;
        int screen = 0;
        /// The host that it talked to most.
        QString destination = nothing;
        /// The strongest access that it gained this week.
        QString newAccess = nothing;
        /// Empty for an app that is known only as the owner of a login item.
        MacText bundleID;
        bool needsReview = false;

        QString id() const { return (bundleID.isEmpty() ? name : bundleID).key(); }
        bool operator==(const AppRow&) const = default;
    };

    struct Change {
        /// The raw value is the change's label.
        enum class Kind { gained, lost, added, removed, firstSeen };

        Kind kind = Kind::gained;
        MacText app;
        /// Empty for a login item.
        MacText bundleID;
        QString text;
        QString when;
        bool needsReview = false;

        QString id() const;
        bool operator==(const Change&) const = default;
    };

    /// The sessions that started on one day, the latest first.
    struct ActivityDay {
        QString label;
        /// "3 sessions · 25 min"
        QString total;
        std::vector<SessionRow> rows;

        QString id() const { return label; }
        bool operator==(const ActivityDay&) const = default;
    };

    /// One app of the full list.
    struct AppListRow {
        MacText bundleID;
        MacText name;
        std::optional<MacText> path;
        /// When it was last used.
        QString detail;
        QStringList tags;

        QString id() const { return bundleID.key(); }
        bool operator==(const AppListRow&) const = default;
    };

    struct AccessRow {
        MacText app;
        /// Empty for a login item.
        MacText bundleID;
        QString since;
        bool isNew = false;
        std::optional<QString> detail;
        bool needsReview = false;

        QString id() const { return joinedKey({bundleID.key(), detail.value_or(QString()), app.key(), since}); }
        bool operator==(const AccessRow&) const = default;
    };

    /// The apps that hold one kind of access.
    struct AccessGroup {
        /// The titles of the groups that get special treatment.
        static inline const QString inputMonitoringTitle = QStringLiteral("Input Monitoring");
        static inline const QString keystrokesTitle = QStringLiteral("Seen reading keystrokes");
        static inline const QString loginItemsTitle = QStringLiteral("Starts at login");

        QString title;
        QString explanation;
        std::optional<QString> settingsURL;
        std::vector<AccessRow> rows;

        QString id() const { return title; }
        bool operator==(const AccessGroup&) const = default;
    };

    // Filled by `ReportBuilder::build`

    Date weekStart;
    QString rangeShort;
    QString rangeLong;
    int activeApps = 0;
    /// The alerts stored during the week, in every state.
    std::vector<AlertRecord> alerts;
    /// One of each kind, in the order of the kinds.
    std::vector<Stat> stats;
    /// Seven, Monday first.
    std::vector<Day> days;
    /// One row for each of `aiDetails`.
    std::vector<AIRow> aiApps;
    std::vector<AIAppState> aiDetails;
    /// The five most active apps.
    std::vector<AppRow> apps;
    int allAppsCount = 0;
    int historyDays = 0;
    /// Made of sample data, not of the user's history.
    bool isSample = false;

    // Filled by whoever gathers the report, with the wording of `Insights`

    QString headline;
    /// How much of the week was watched, and whether that falls short.
    QString coverage;
    bool coverageWarn = false;
    std::vector<Change> changes;
    std::vector<ActivityDay> activity;
    std::vector<AccessGroup> access;
    std::vector<AppListRow> appList;
    /// The alerts of every week that wait for review, and those marked as fine; newest first.
    std::vector<AlertRecord> toReview;
    std::vector<AlertRecord> accepted;
    QHash<AlertID, AlertContext> contexts;
    /// A notice of the tray that the report repeats.
    std::optional<QString> setupNotice;
    bool hasConnections = false;
    int watchedDays = 0;
    int expectedDays = 0;

    /// How many of the week's own alerts wait for review.
    int newAlertCount() const;
    /// The week in one line, for its notification.
    QString summaryLine() const;

    bool operator==(const WeeklyReport&) const = default;
};

template <>
inline constexpr std::array rawValues<WeeklyReport::Stat::Kind> = {
    "Camera", "Microphone", "Screen", "Keyboard", "Remote", "New access"};
template <>
inline constexpr std::array rawValues<WeeklyReport::Change::Kind> = {
    "Access gained", "Access removed", "Set to start at login", "No longer starts at login", "First seen by Halvorin"};

inline QString WeeklyReport::Stat::id() const
{
    return rawValue(kind);
}

inline QString WeeklyReport::Change::id() const
{
    return joinedKey({rawValue(kind), bundleID.key(), app.key(), text, when});
}

} // namespace halvorin
