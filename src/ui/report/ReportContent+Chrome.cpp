/*
 * Builds the frame around the report's sections: the window header with history, export and week
 * controls, the sidebar, and two dismissible message lines above the scrolling section. The
 * buttons take their state from their actions, so an empty Action is how a caller says that a step
 * is not possible. The message lines read optional values in the shared state and vanish when
 * "Dismiss" clears them.
 */
#include "ui/kit/Kit.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

namespace {

/// Faint and disabled without an action.
View chevronButton(const QString& symbol, QSizeF size, double radius, const Action& action)
{
    // The color and the disabled state both follow from whether there is an action, so they cannot
    // disagree.
    const View label =
        Symbol(symbol).color(action ? Brand::textSecondary : Brand::textFaint).frame(size.width(), size.height());
    return Button(label, HoverStyle{radius}, action).disabled(!action);
}

// The same key combination is registered as the shortcut and written in the tooltip, so a change
// to `keys` reaches both.
View historyButton(
    const QString& title, const QString& symbol, QKeyCombination keys, const KeyNames& names, const Action& action)
{
    return chevronButton(symbol, {28, 26}, 6, action)
        .size(13)
        .semibold()
        .shortcut(keys)
        .tooltip(title + " (" + names.shortcut(keys) + ")")
        .accessibilityLabel(title);
}

// The chevron has no text of its own, so the title is given as the accessibility label.
View weekButton(const QString& title, const QString& symbol, const Action& action)
{
    return chevronButton(symbol, {26, 22}, 5, action).size(10).bold().accessibilityLabel(title);
}

} // namespace

View ReportContent::chrome() const
{
    return VStack(0,
        {
            WindowHeader{
                .title = "Weekly Report",
                .leading = toolbar(),
                .trailing = HStack(8, {exportMenu(), weekNavigator()}),
            },
            HStack(0, {sidebar(), VerticalDivider(), VStack(0, {exportFailureLine(), outcomeLine(), sectionScroll()})}),
        })
        .background(Brand::windowBackground);
}

View ReportContent::toolbar() const
{
    // Turns a step that is not possible into an empty Action, which chevronButton draws faint and
    // disabled. At the start of the history canGoBack() is false, so "Back" is disabled.
    const auto move = [this](bool possible, void (ReportNavigation::*step)()) {
        return possible ? Action(std::bind_front(step, &navigation())) : Action();
    };
    // On macOS, Qt by default takes Qt::CTRL as the Command key, so these are Command-[ and
    // Command-].
    return HStack(2,
        {
            historyButton("Back", "chevron.left", Qt::CTRL | Qt::Key_BracketLeft, m_inputs->keyNames,
                move(navigation().canGoBack(), &ReportNavigation::goBack)),
            historyButton("Forward", "chevron.right", Qt::CTRL | Qt::Key_BracketRight, m_inputs->keyNames,
                move(navigation().canGoForward(), &ReportNavigation::goForward)),
        });
}

View ReportContent::exportMenu() const
{
    const View label = Symbol("square.and.arrow.up").size(12).semibold().color(Brand::textSecondary).frame(28, 26);
    return MenuButton(
        label, HoverStyle{6}, {{"Copy summary", actions().copySummary}, {"Save as PDF…", actions().savePDF}})
        .tooltip("Copy or save this week's report")
        .accessibilityLabel("Export");
}

View ReportContent::weekNavigator() const
{
    // As wide as the longest range, so that the buttons stay under the pointer from one week to the next.
    // Heard when the week changes.
    const View range = Text(report().rangeShort).size(12).semibold().accessibilityLive().frame({.minWidth = 96});
    // An empty previousWeek or nextWeek action disables the button on that side, while the range
    // between them stays.
    return HStack(2,
        {
            weekButton("Previous week", "chevron.left", actions().previousWeek),
            range.padding(10, 3).cardBackground(5),
            weekButton("Next week", "chevron.right", actions().nextWeek),
        })
        .padding(2)
        .background(Brand::fieldFill, 7);
}

View ReportContent::exportFailureLine() const
{
    // The lambdas hold the state itself instead of `this`, so "Dismiss" does not depend on this
    // view object still existing. Clearing the value removes the line.
    return when(*m_state->exportFailure, [state = m_state](const QString& failure) {
        return HStack(10,
            {
                Symbol("exclamationmark.triangle").color(Brand::warn),
                Text(failure)
                    .size(12.5)
                    .color(Brand::textBody)
                    .selectable()
                    .accessibilityRole(QAccessible::Notification),
                Spacer(),
                Button("Dismiss", LinkButtonStyle{.inset = true}, [state] { state->exportFailure.set(std::nullopt); }),
            })
            .padding({.left = 28, .right = 20, .top = 7, .bottom = 7})
            .background(Brand::attentionFill)
            .overlay(Divider(), Align::bottom);
    });
}

View ReportContent::outcomeLine() const
{
    // Works like the failure line, but its key is the outcome's number: two outcomes in a row with
    // the same text, such as a repeated copy, still count as different lines if their numbers
    // differ.
    return when(*m_state->outcome, [state = m_state](const ReportState::Outcome& outcome) {
        return HStack(10,
            {
                Symbol("checkmark.circle").color(Brand::accent),
                Text(outcome.text).size(12.5).color(Brand::textBody).selectable().accessibilityLive(true),
                Spacer(),
                Button("Dismiss", LinkButtonStyle{.inset = true}, [state] { state->outcome.set(std::nullopt); }),
            })
            .padding({.left = 28, .right = 20, .top = 7, .bottom = 7})
            .background(Brand::okFill)
            .overlay(Divider(), Align::bottom)
            .key(outcome.number);
    });
}

} // namespace halvorin
