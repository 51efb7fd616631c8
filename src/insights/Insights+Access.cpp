/*
 * Turns the recorded grants, keystroke readers and login items into the titled groups of the
 * access list, and sums those groups up in one sentence. One GroupBuilder makes the groups in a
 * fixed order, and those without rows are dropped. The summary works on the finished groups
 * instead of the records and finds them by title, so a title must be the same string where a group
 * is built and where it is looked up. It counts distinct apps, not rows, because one app can have
 * several rows in a group.
 */
#include "base/Unicode.h"
#include "engine/ServiceLabels.h"
#include "insights/Insights.h"
#include "insights/Wording.h"
#include "platform/LoginItemService.h"

#include <algorithm>
#include <span>

namespace halvorin::Insights {

namespace {

using AccessGroup = WeeklyReport::AccessGroup;
using AccessRow = WeeklyReport::AccessRow;

/// The records that pass `keep`, in the order of `less`; equal ones stay as they came.
template <typename Record>
std::vector<const Record*> sorted(const std::vector<Record>& records, auto keep, auto less)
{
    // The pointers lead into `records`, so the result is usable only while that vector lives
    // unchanged.
    std::vector<const Record*> kept;
    for (const Record& record : records) {
        if (keep(record))
            kept.push_back(&record);
    }
    std::ranges::stable_sort(kept, [&](const Record* a, const Record* b) { return less(*a, *b); });
    return kept;
}

// Holds its input and formatter by reference, so it must not outlive either of them.
class GroupBuilder {
public:
    GroupBuilder(const AccessInput& input, const Fmt& fmt)
        : m_input(input)
        , m_fmt(fmt)
    {
    }

    // One row for each grant that has not been revoked. The title comes from serviceLabel, and
    // keystrokeReaderCount finds the Input Monitoring rows only while that label equals
    // AccessGroup::inputMonitoringTitle.
    AccessGroup grants(TCCService service, const QString& explanation) const
    {
        const auto isHeld = [rawService = rawValue(service)](const PermissionRecord& grant) {
            return grant.service == rawService && !grant.revokedAt;
        };
        // Baseline grants go last whatever their date, since firstSeen does not tell when they
        // were given. With new grants from Monday and Wednesday and one from the baseline, the
        // order is Wednesday, Monday, baseline. The app name settles equal dates.
        const auto newestFirst = [](const PermissionRecord& a, const PermissionRecord& b) {
            if (a.baseline != b.baseline)
                return b.baseline;
            return a.firstSeen != b.firstSeen ? a.firstSeen > b.firstSeen : MacOrder::less(a.appName, b.appName);
        };

        AccessGroup group{serviceLabel(service), explanation, settingsURL(service)};
        for (const PermissionRecord* grant : sorted(m_input.permissions, isHeld, newestFirst)) {
            group.rows.push_back(row(*grant, grant->appName, grant->client));
            // Automation is granted per controlled app, so an app that controls two others gets
            // two rows, and the detail tells them apart.
            if (service == TCCService::appleEvents)
                group.rows.back().detail =
                    "controls " + ShownName::plain(Wording::targetName(*grant, m_input.targetNames));
        }
        return group;
    }

    // Lists the apps seen reading keys without checking for a grant, so an app can appear both
    // here and under the listenEvent permission. It links to that permission's settings because
    // there is no TCC service for merely being seen.
    AccessGroup keystrokes(const QString& explanation) const
    {
        const auto all = [](const KeyboardAppRecord&) { return true; };
        const auto byName = [](const KeyboardAppRecord& a, const KeyboardAppRecord& b) {
            return MacOrder::less(a.name, b.name);
        };

        AccessGroup group{AccessGroup::keystrokesTitle, explanation, settingsURL(TCCService::listenEvent)};
        for (const KeyboardAppRecord* app : sorted(m_input.keyboardApps, all, byName)) {
            group.rows.push_back(row(*app, app->name, app->bundleID));
            if (app->lastSeen)
                group.rows.back().detail = "last seen " + m_fmt.date(*app->lastSeen);
        }
        return group;
    }

    AccessGroup loginItems(const QString& explanation) const
    {
        const auto isPresent = [](const LoginItemRecord& item) { return !item.removedAt; };
        // Baseline items go last as in grants, but within each half the owner's name decides, not
        // the date.
        const auto baselineLast = [](const LoginItemRecord& a, const LoginItemRecord& b) {
            return a.baseline != b.baseline ? b.baseline : MacOrder::less(a.owner, b.owner);
        };

        AccessGroup group{AccessGroup::loginItemsTitle, explanation, loginItemsPane};
        for (const LoginItemRecord* item : sorted(m_input.loginItems, isPresent, baselineLast)) {
            // The row carries no bundle identifier, so login items can be told apart only by owner
            // name.
            group.rows.push_back(row(*item, item->owner, {}));
            group.rows.back().detail = ShownName::plain(item->label);
        }
        return group;
    }

private:
    // Serves all three record types, as each has `baseline` and `firstSeen`. A baseline record
    // gets neither a date nor the new mark, even if it was first seen in the week. Without a week
    // in the input, nothing is marked new.
    AccessRow row(const auto& record, const MacText& app, const MacText& bundleID) const
    {
        return {
            .app = app,
            .bundleID = bundleID,
            .since = record.baseline ? "from before Halvorin" : "since " + m_fmt.date(record.firstSeen),
            .isNew = !record.baseline && m_input.week && m_input.week->contains(record.firstSeen),
        };
    }

    const AccessInput& m_input;
    const Fmt& m_fmt;
};

// A group that was dropped for having no rows gives an empty span, which callers count as zero.
// The span points into `groups` and must not outlive it.
std::span<const AccessRow> rowsOf(const std::vector<AccessGroup>& groups, const QString& title)
{
    const auto group = std::ranges::find(groups, title, &AccessGroup::title);
    return group == groups.end() ? std::span<const AccessRow>() : group->rows;
}

// Compares canonical names, so two login items of one owner count as one app.
QSet<MacText> appNames(std::span<const AccessRow> rows)
{
    QSet<MacText> names;
    for (const AccessRow& row : rows)
        names.insert(row.app.canonical());
    return names;
}

/// An app that is both allowed to read keystrokes and seen doing so counts once, even when its two names differ.
qsizetype keystrokeReaderCount(const std::vector<AccessGroup>& groups)
{
    const auto allowed = rowsOf(groups, AccessGroup::inputMonitoringTitle);
    QSet<MacText> allowedKeys;
    for (const AccessRow& row : allowed)
        allowedKeys.insert(row.bundleID);

    QSet<MacText> names = appNames(allowed);
    for (const AccessRow& row : rowsOf(groups, AccessGroup::keystrokesTitle)) {
        // Rows without an identifier are counted by name. Without the isEmpty test, such a row
        // would match any allowed row that also lacks one and go uncounted. Example: "Foo" is
        // allowed with identifier X, and "Foo Helper" with X and "Bar" with none are seen reading.
        // The helper is skipped and Bar is added, which makes 2.
        if (row.bundleID.isEmpty() || !allowedKeys.contains(row.bundleID))
            names.insert(row.app.canonical());
    }
    return names.size();
}

} // namespace

std::vector<AccessGroup> accessGroups(const AccessInput& input, const Fmt& fmt)
{
    const GroupBuilder build(input, fmt);
    // This order is the order on the page. The two keystroke groups stand together: those allowed
    // to read, then those seen reading.
    std::vector<AccessGroup> groups = {
        build.grants(TCCService::allFiles, "Can read every file, including Mail, Messages and browser history."),
        build.grants(TCCService::accessibility, "Can control the Mac: click, type and read what is on screen."),
        build.grants(TCCService::screenCapture, "Can record or share what is on your screen."),
        build.grants(TCCService::listenEvent, "Allowed to read what you type in any app."),
        build.keystrokes("Apps Halvorin has seen reading key presses, with or without that permission."),
        build.grants(TCCService::appleEvents, "Can control another app and work with its data."),
        build.grants(TCCService::camera, "Can use the camera when the app asks to."),
        build.grants(TCCService::microphone, "Can use the microphone when the app asks to."),
        build.loginItems("Background items that run even when the app is closed."),
    };
    std::erase_if(groups, [](const AccessGroup& group) { return group.rows.empty(); });
    return groups;
}

// Gives no sentence at all when every count is zero. `aiApps` is taken as counted by the caller,
// while the other numbers come from `groups`, which should be the result of accessGroups.
std::optional<QString> foundOnYourMac(const std::vector<AccessGroup>& groups, int aiApps)
{
    QStringList phrases;
    if (const auto count = appNames(rowsOf(groups, serviceLabel(TCCService::allFiles))).size(); count > 0)
        phrases.append(counted(count, "app") + " with Full Disk Access");
    if (const auto count = keystrokeReaderCount(groups); count > 0)
        phrases.append(QString::number(count) + " that can read keystrokes");
    if (const auto count = appNames(rowsOf(groups, AccessGroup::loginItemsTitle)).size(); count > 0)
        phrases.append(QString::number(count) + " that start at login");
    if (aiApps > 0)
        phrases.append(counted(aiApps, "AI app"));

    if (phrases.isEmpty())
        return std::nullopt;
    return "Found on your Mac: " + listJoined(phrases) + ". These will not alert; changes from now on will.";
}

} // namespace halvorin::Insights
