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
    const auto row = [*this, focusFirst](const AlertRecord& alert, size_t index) {
        const AlertID id = idOf(alert);
        const auto context = report().contexts.constFind(id);
        return VStack(0,
            {
                when(index > 0, Divider(Brand::faintLine)),
                ReportAlertRow{
                    .alert = alert,
                    .context = context == report().contexts.cend() ? std::nullopt : std::optional(*context),
                    .isOpen = navigation().isAlertOpen(id),
                    .toggle = std::bind_front(&ReportNavigation::toggleAlert, &navigation(), id),
                    .actions = actions(),
                    .openApp = openApp(),
                    .fmt = m_inputs->fmt,
                    .takesFocus = focusFirst ? index == 0 : takesFocus(id),
                },
            });
    };
    const auto keyOf = [](const AlertRecord& alert) { return alertKey(idOf(alert)); };
    const View list = alerts.empty() ? emptyNote("No alerts this week.", "checkmark")
                                     : LazyList(std::move(alerts), keyOf, row).outlinedBox(10);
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
