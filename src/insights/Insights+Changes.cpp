/*
 * Lists what changed in a week: access gained or lost, login items added or removed, and apps seen
 * for the first time. Each candidate passes through the `note` lambda, which keeps it only if its
 * date falls in the week. The kept ones are sorted by kind and date, and then the dates are
 * dropped.
 */
#include "base/Unicode.h"
#include "engine/CLIState.h"
#include "engine/ServiceLabels.h"
#include "insights/Insights.h"
#include "insights/Wording.h"

#include <algorithm>

namespace halvorin::Insights {

namespace {

using Change = WeeklyReport::Change;

// Keeps the real date beside the change for sorting, as the change itself holds it only as text.
struct DatedChange {
    Date date;
    Change change;
};

QString labelOf(const PermissionRecord& grant, const QHash<MacText, MacText>& targetNames)
{
    const auto service = fromRawValue<TCCService>(grant.service);
    // A service that TCCService does not know is shown by its raw name, so the change still
    // appears.
    if (!service)
        return grant.service;
    return Unicode::capitalizingFirst(grantLabel(*service, ShownName::plain(Wording::targetName(grant, targetNames))));
}

/// What belongs to the baseline was there before, whenever Halvorin first saw it.
std::optional<Date> arrival(const auto& record)
{
    return record.baseline ? std::nullopt : std::optional(record.firstSeen);
}

} // namespace

std::vector<Change> changes(const ChangeInput& input, const Fmt& fmt)
{
    std::vector<DatedChange> found;
    const auto note = [&](std::optional<Date> date, Change change) {
        // The week's end is excluded, so a change at that very moment falls into the next week and
        // is not listed twice. A missing date means that it did not happen or is not news.
        if (date && *date >= input.weekStart && *date < input.weekEnd) {
            change.when = fmt.weekdayAndTime(*date);
            found.push_back({*date, std::move(change)});
        }
    };

    using enum Change::Kind;
    for (const PermissionRecord& grant : input.permissions) {
        const QString label = labelOf(grant, input.targetNames);
        // One grant can give two rows: gained on Monday and revoked on Thursday, it is listed
        // under both kinds. A baseline grant can only be lost.
        note(arrival(grant), {gained, grant.appName, grant.client, label});
        note(grant.revokedAt, {lost, grant.appName, grant.client, label});
    }
    for (const LoginItemRecord& item : input.loginItems) {
        note(arrival(item), {added, item.owner, {}, ShownName::plain(item.label)});
        note(item.removedAt, {removed, item.owner, {}, ShownName::plain(item.label)});
    }
    for (const AppRecord& app : input.newApps)
        note(app.firstSeen, {firstSeen, app.name, app.bundleID, isCLIAppKey(app.bundleID) ? "Command-line agent" : ""});

    // The order in which Change::Kind declares its values is the order of the kinds on the page.
    // Within a kind the newest comes first.
    std::ranges::stable_sort(found, [](const DatedChange& a, const DatedChange& b) {
        return a.change.kind != b.change.kind ? a.change.kind < b.change.kind : a.date > b.date;
    });
    std::vector<Change> rows;
    rows.reserve(found.size());
    for (DatedChange& dated : found)
        rows.push_back(std::move(dated.change));
    return rows;
}

} // namespace halvorin::Insights
