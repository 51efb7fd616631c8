#include "ui/kit/Kit.h"
#include "ui/report/ReportAlertRow.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

namespace {

/// A report holds only stored alerts.
AlertID idOf(const AlertRecord& alert)
{
    return alert.id.value_or(0);
}

/// All that an alert's row shows, so that the row is drawn again when its alert's context changes.
struct AlertItem {
    AlertRecord alert;
    std::optional<AlertContext> context;
    bool takesFocus = false;

    bool operator==(const AlertItem&) const = default;
};

std::vector<AlertRecord> inState(AlertState state, std::vector<AlertRecord> alerts)
{
    std::erase_if(alerts, [state](const AlertRecord& alert) { return alert.alertState() != state; });
    return alerts;
}

} // namespace

bool ReportContent::takesFocus(AlertID id) const
{
    return navigation().showsRequest() && navigation().focusedAlertID() == id;
}

QString ReportContent::alertKey(AlertID id)
{
    return "alert-" + QString::number(id);
}

View ReportContent::alertList(const QString& title, std::vector<AlertRecord> alerts, bool focusFirst) const
{
    std::vector<AlertItem> items;
    items.reserve(alerts.size());
    for (AlertRecord& alert : alerts) {
        const auto context = report().contexts.constFind(idOf(alert));
        items.push_back({.alert = std::move(alert),
            .context = context == report().contexts.cend() ? std::nullopt : std::optional(*context),
            .takesFocus = focusFirst ? items.empty() : takesFocus(idOf(alert))});
    }
    const auto row = [*this](const AlertItem& item, size_t index) {
        const AlertID id = idOf(item.alert);
        return VStack(0,
            {
                when(index > 0, Divider(Brand::faintLine)),
                ReportAlertRow{
                    .alert = item.alert,
                    .context = item.context,
                    .isOpen = navigation().isAlertOpen(id),
                    .toggle = std::bind_front(&ReportNavigation::toggleAlert, &navigation(), id),
                    .actions = actions(),
                    .openApp = openApp(),
                    .fmt = m_inputs->fmt,
                    .takesFocus = item.takesFocus,
                },
            });
    };
    const auto keyOf = [](const AlertItem& item) { return alertKey(idOf(item.alert)); };
    const View list = items.empty() ? emptyNote("No alerts this week.", "checkmark")
                                    : LazyList(std::move(items), keyOf, row).outlinedBox(10);
    return VStack(Align::leading, 8, {when(!title.isEmpty(), SectionLabel(title)), list});
}

View ReportContent::alertsContent() const
{
    // What is fine is listed whichever week it came in; an alert that was answered again since is listed by its
    // present state, after this week's alerts in that state.
    std::vector<AlertRecord> handled;
    std::ranges::copy_if(report().alerts, std::back_inserter(handled), [](const AlertRecord& alert) {
        return alert.alertState() == AlertState::reviewed || alert.alertState() == AlertState::muted;
    });
    std::ranges::copy(report().accepted, std::back_inserter(handled));
    const std::pair<QString, std::vector<AlertRecord>> groups[] = {
        {"To review · " + QString::number(report().toReview.size()), report().toReview},
        {"Marked as fine · " + QString::number(report().accepted.size()), inState(AlertState::fine, handled)},
        {"Reviewed this week", inState(AlertState::reviewed, handled)},
        {"Not notified this week: these alert types are switched off", inState(AlertState::muted, handled)},
    };
    if (report().toReview.empty() && handled.empty())
        return alertList({}, {});
    // Asked for from outside, as "2 to review" in the tray, the list starts on the first alert that waits; asked for
    // one alert, as a notification asks, on that alert's row.
    const bool focusFirst = navigation().showsRequest() && !navigation().focusedAlertID();
    return forEach(groups, [&](const auto& group) {
        return when(!group.second.empty(), alertList(group.first, group.second, focusFirst && &group == groups));
    });
}

} // namespace halvorin
