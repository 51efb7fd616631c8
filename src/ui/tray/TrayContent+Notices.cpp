/*
 * Builds the card of notices as one list of rows: a ready update first, then the state's notices
 * in their own order, then the baseline summary. Each row is a TrayNotice that draws itself, and
 * with no rows there is no card.
 */
#include "ui/tray/TrayContent.h"
#include "ui/tray/TrayNotice.h"

namespace halvorin {

namespace {

TrayNotice noticeRow(const TrayState::Notice& notice, bool notWatching, const TrayActions& actions)
{
    constexpr auto warning = "exclamationmark.triangle";
    constexpr auto info = "info.circle";
    const auto row = [&](const char* symbol, bool attention, std::optional<QString> title, Action action) {
        return TrayNotice{
            .symbol = symbol, .attention = attention, .text = notice.text, .actionTitle = title, .action = action};
    };
    switch (notice.action) {
        using enum TrayState::Notice::Action;
    case setup: return row(warning, true, "Set up", actions.openSetup);
    // The bell turns to the warning colours only when nothing is being watched; otherwise missing
    // notifications are a plain remark.
    case notifications: return row("bell", notWatching, "Turn on", actions.turnOnNotifications);
    case settings: return row(notWatching ? warning : info, notWatching, "Open Settings", actions.openSettings);
    case none: return row(warning, true, std::nullopt, {});
    // bind_front copies the key, so the button does not depend on the notice it was made from.
    case dismiss: return row(info, false, "OK", std::bind_front(actions.dismissNotice, notice.key));
    }
    Q_UNREACHABLE();
}

} // namespace

View TrayContent::noticesCard() const
{
    std::vector<View> rows;
    const auto add = [&](TrayNotice row) {
        // The test comes before the push, so the first row gets no line above it and later ones
        // do.
        row.divider = !rows.empty();
        rows.push_back(row.body().key(row.text));
    };

    if (state.updateVersion) {
        add({.symbol = "arrow.down",
            .text = "Version " + *state.updateVersion + " is ready",
            .actionTitle = "Restart to update",
            .action = actions.restartToUpdate});
    }
    for (const TrayState::Notice& notice : state.notices)
        add(noticeRow(notice, state.notWatching, actions));
    // The summary gives way to an alert or its fine line, and can return once both are gone.
    if (state.baselineSummary && !state.alert && !choices.accepted()) {
        add({.symbol = "checkmark",
            .text = *state.baselineSummary,
            .actionTitle = "See who can do what",
            .actionBelow = true,
            .action = actions.openPermissions});
    }
    return when(!rows.empty(), VStack(0, rows).cardBackground(cardRadius));
}

} // namespace halvorin
