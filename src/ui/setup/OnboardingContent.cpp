/*
 * Lays out the setup window from a plain OnboardingState and a set of actions, without touching
 * the model. Each card takes its look from the state and hands the matching action to its button
 * or toggle. A press changes no state here; the cards follow when body() is run on a new
 * OnboardingState.
 */
#include "ui/setup/OnboardingContent.h"

#include "ui/kit/Kit.h"
#include "ui/setup/StepCard.h"

namespace halvorin {

namespace {

View caption(const QString& text)
{
    return Text(text).size(12).color(Brand::textSecondary);
}

// The heading counts the two StepCards that body() shows, so adding or removing a step means
// changing this text too.
View introduction()
{
    return VStack(Align::leading, 4,
        {
            Text("Two things to set up").size(24).bold().tracking(-0.48),
            Text("Halvorin only reads. It never changes your settings, and nothing it records leaves this Mac. You "
                 "can skip either step; the features that need it stay off.")
                .color(Brand::textSecondary)
                .lineSpacing(2),
        });
}

// Depends on the same flag that disables the toggle in menuBarCard(), so the user is told why it
// cannot be switched.
View notInstalledWarning()
{
    const View text = Text("Halvorin is not in your Applications folder, so it will not open at login or update "
                           "itself. Quit it, drag it to Applications and open it from there.");
    return HStack(
        Align::top, 10, {Symbol("exclamationmark.triangle").color(Brand::warn), text.size(12).color(Brand::textBody)})
        .padding(16, 10)
        .fillWidth()
        .background(Brand::attentionFill)
        .outlinedBox(10);
}

std::optional<QString> fullDiskAccessDetail(const OnboardingState& state)
{
    // This must come before the test of fullDiskAccess, because both flags can be true at once: a
    // list that was read but not understood still proves the access. Tested the other way round,
    // the card would say "On" with no word about the unsupported version. The card then counts as
    // done and hides its buttons, which fits the text that there is nothing to change.
    if (state.permissionsUnsupported) {
        return "Not readable on this macOS version yet. An update to Halvorin is needed; there is nothing to change on "
               "your side.";
    }
    // With the access in place there is nothing left to explain, and StepCard leaves the line out.
    if (state.fullDiskAccess)
        return std::nullopt;
    return "Switch Halvorin on in the list (if it is not listed, click + and choose Halvorin in Applications). macOS "
           "applies the access when Halvorin starts, so restart Halvorin afterwards. If this still says it is off, "
           "switch Halvorin off and on again in the list, then restart.";
}

View fullDiskAccessStep(const OnboardingState& state, const OnboardingActions& actions)
{
    // Offered beside the settings button because switching the access on is not enough: the
    // running process goes without it until the next start.
    const View restart =
        Button("Restart Halvorin", SecondaryButtonStyle{}, actions.restart)
            .tooltip("macOS applies Full Disk Access when Halvorin starts. Use this after switching it on.");
    return StepCard{
        .done = state.fullDiskAccess,
        .title = "Full Disk Access",
        .badge = "On",
        .symbol = "externaldrive",
        .description = "macOS keeps the list of app permissions in a protected place. With this access Halvorin can "
                       "read that list and see when it changes. The access would let Halvorin read other files too; "
                       "it only reads that list, and nothing leaves this Mac.",
        .neededFor = "Needed for: alerts about new access, AI agents and apps that read keystrokes.",
        .detail = fullDiskAccessDetail(state),
        .buttons = {Button("Open System Settings", SecondaryButtonStyle{}, actions.openFullDiskAccess), restart},
    };
}

View notificationsStep(const OnboardingState& state, const OnboardingActions& actions)
{
    // No detail is given, so it stays absent and the card has no such line. Unlike Full Disk
    // Access, this step needs no restart button.
    return StepCard{
        .done = state.notifications,
        .title = "Notifications",
        .badge = "Allowed",
        .symbol = "bell",
        .description =
            "Halvorin notifies you about eight specific changes, and once on Monday when your weekly report is ready.",
        .neededFor = "Needed for: alerts when something changes. Without it, alerts wait in the menu bar.",
        .buttons = {Button("Allow notifications", SecondaryButtonStyle{}, actions.allowNotifications)},
    };
}

// Information only: it has no button and no done state, and the flag changes nothing but the
// title.
View networkNote(bool available)
{
    const View title = Text(available ? "Network watching" : "Network watching · coming in a later version");
    const View texts = VStack(Align::leading, 3,
        {
            title.semibold().color(Brand::textSecondary),
            caption("It will show which addresses each app connects to: the address and a count, never the content. "
                    "Nothing to do now."),
        });
    return HStack(Align::top, 12, {IconTile("globe", Brand::textFaint, Brand::plainFill, 30), texts})
        .padding(14, 10)
        .fillWidth();
}

View menuBarCard(const OnboardingState& state, const OnboardingActions& actions)
{
    const View texts = VStack(Align::leading, 2,
        {
            Text("Halvorin lives in your menu bar").semibold(),
            caption("Look for this ring at the top of the screen. Opening Halvorin again shows the weekly report."),
        });
    const View opensAtLogin = Toggle{"Open at login", state.opensAtLogin, actions.setOpensAtLogin, true};
    // The toggle is disabled while Halvorin is outside an Applications folder, since it would not
    // open at login from there.
    return HStack(12,
        {
            MenuBarMark(Brand::accent).frame(30, 30).background(Brand::okFill, 8),
            texts.fillWidth(),
            opensAtLogin.size(12).fixedSize().disabled(!state.installed),
        })
        .padding(14, 10)
        .background(Brand::chromeBackground, 10);
}

// Done is enabled whatever the state of the steps, in keeping with the promise in introduction()
// that either can be skipped.
View footer(const Action& finish)
{
    return HStack(defaultSpacing,
        {
            caption("You can reopen this from Settings at any time."),
            Spacer(),
            Button("Done", PrimaryButtonStyle{}, finish).shortcut(Qt::Key_Return),
        })
        .padding(24, 12);
}

} // namespace

View OnboardingContent::body() const
{
    const View column = VStack(Align::leading, 12,
        {
            introduction(),
            when(!state.installed, notInstalledWarning),
            fullDiskAccessStep(state, actions),
            notificationsStep(state, actions),
            networkNote(state.networkFilterAvailable),
            menuBarCard(state, actions),
        });
    // The header and the footer stand outside the scroll view, so Done stays in sight however tall
    // the cards make the column.
    return VStack(0,
        {
            WindowHeader{.title = "Welcome to Halvorin"},
            ScrollView(column.padding({.left = 24, .right = 24, .top = 20, .bottom = 12})),
            Divider(),
            footer(actions.finish),
        })
        .background(Brand::windowBackground);
}

} // namespace halvorin
