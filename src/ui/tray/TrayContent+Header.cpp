/*
 * Draws the tray's top line, with the watching state on the left and the review state on the
 * right. Both are buttons, and both are worked out afresh from the tray's state. The status button
 * takes its colour, its hint and its target from the same few fields, so a change to one of these
 * usually concerns the others.
 */
#include "ui/tray/TrayContent.h"

namespace halvorin {

View TrayContent::header() const
{
    return HStack(10, {LogoMark(28), titleBlock(), Spacer(0), statusButton()}).lineLimit(1);
}

View TrayContent::titleBlock() const
{
    // Not watching outranks not saving, and the count of apps shows only when neither holds.
    const QString count = state.notWatching ? "Nothing is being recorded"
        : state.cannotSave                  ? "Nothing new is being saved"
                                            : "Watching " + counted(state.watchingCount, "app");
    const View label = Text(count).size(12).color(Brand::textSecondary).padding(4, 0).height(16);
    return VStack(Align::leading, 1,
        {
            Text("Halvorin").semibold().tracking(-0.13),
            Button(label, HoverStyle{4}, actions.openApps)
                .tooltip("See every app Halvorin has recorded")
                .padding({.left = -4}),
        });
}

View TrayContent::statusButton() const
{
    const bool attention = state.toReview > 0 || state.watchingIncomplete;
    const View label = HStack(5,
        {
            Dot(attention ? Brand::amber : Brand::accent, 6),
            Text(state.statusLine()).size(12).medium().color(attention ? Brand::warnText : Brand::okText),
        });
    return Button(label.padding(6, 0).height(22), HoverStyle{6}, statusAction())
        .accessibilityHint(state.toReview > 0 ? "Opens the alerts waiting for review" : "")
        .fixedSize();
}

Action TrayContent::statusAction() const
{
    // The first match wins: with 2 to review and setup still needed, the button opens the alerts.
    // The report is what remains when nothing asks for attention.
    if (state.toReview > 0)
        return actions.openAlerts;
    if (state.needsSetup)
        return actions.openSetup;
    return state.watchingIncomplete ? actions.openSettings : actions.openReport;
}

} // namespace halvorin
