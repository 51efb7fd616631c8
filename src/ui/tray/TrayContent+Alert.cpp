/*
 * Draws the top of the tray's sections: the line that offers an undo while an accepted alert is
 * held, else the card of the waiting alert, else nothing. The buttons change the shared choices
 * first and call the model's action second. The spoken status tests the same two conditions as the
 * drawing, so the two agree.
 */
#include "ui/tray/AlertCard.h"
#include "ui/tray/TrayContent.h"

namespace halvorin {

namespace {
constexpr Animation entrance = Animation::easeInOut(0.2);
}

View TrayContent::alertSection() const
{
    if (const auto& accepted = choices.accepted())
        return fineLine(*accepted).fadeIn(entrance).key("fine line");
    if (!state.alert)
        return {};
    return Group({
        alertCard(*state.alert).fadeIn(entrance).key(state.alert->id.value_or(0)),
        when(state.toReview > 1, pager()),
    });
}

QString TrayContent::alertStatus() const
{
    // The fine line says what it stands for itself.
    if (choices.accepted() || !state.alert)
        return {};
    return joinedForSpeech({state.alert->shownTitle().text(), pagerCount()}, ". ");
}

QString TrayContent::pagerCount() const
{
    // Empty for 0 or 1, while 3 to review gives "1 of 3". The pager is drawn under the same
    // condition.
    return state.toReview > 1 ? "1 of " + QString::number(state.toReview) : QString();
}

View TrayContent::fineLine(const AlertRecord& alert) const
{
    const auto dismiss = std::bind_front(&TrayChoices::clearAccepted, &choices);
    // The alert is captured by copy because `alert` refers into the choice that dismiss() empties
    // before undoFine reads it.
    const auto undo = [alert, dismiss, undoFine = actions.undoFine] {
        dismiss();
        undoFine(alert);
    };
    return FineLine{.alert = alert, .undo = undo, .dismiss = dismiss};
}

View TrayContent::alertCard(const AlertRecord& alert) const
{
    const auto accept = [alert, &choices = choices, markFine = actions.markFine] {
        choices.accept(alert);
        markFine(alert);
    };
    return AlertCard{
        .alert = alert,
        .age = fmt.ago(alert.created, now),
        .openSettings = std::bind_front(actions.openSettingsFor, alert),
        .markFine = accept,
    };
}

View TrayContent::pager() const
{
    const View label = Text(pagerCount() + " · See them all").size(12).medium().color(Brand::warnText);
    return Button(label.padding(6, 0).height(20), HoverStyle{6}, actions.openAlerts)
        .fillWidth(Align::trailing)
        .padding({.top = -6});
}

} // namespace halvorin
