/*
 * Builds the page of one app from its `AIAppState`, as a column of blocks that are left out when
 * they have nothing to say. The small functions each make one block, `AIAppDetailBody` stacks
 * them, and `AIAppDetail` puts the stack in a scroll view. `AIAppActions` decides what can be done
 * with the app, for the buttons here and for the menu of the app's row, so both offer the same.
 */
#include "ui/aiapps/AIAppDetail.h"

#include "platform/Files.h"
#include "ui/aiapps/CapabilityCell.h"
#include "ui/aiapps/ChangeTimeline.h"
#include "ui/aiapps/HostRow.h"
#include "ui/kit/Kit.h"
#include "ui/kit/controls/SessionLine.h"

namespace halvorin {

namespace {

constexpr size_t sessionLimit = 8;

// Status and meta come ready-made in the state. The meta line may be cut to one line, so its
// tooltip repeats it in full.
View header(const AIAppState& app)
{
    const View texts = VStack(Align::leading, 2,
        {
            AppName(app.name).size(17).bold().tracking(-0.17),
            Text(app.meta).size(12).color(Brand::textSecondary).lineLimit(1).tooltip(app.meta),
        });
    return HStack(12, {AIAppIcon{app, 44}, texts, Spacer(0), Pill(app.status, app.tone)});
}

View actionButtons(const AIAppDetailBody& page)
{
    // The files are known only from the window's context, so the buttons are made inside a
    // `Reader`. It captures copies, because `page` holds the app by reference.
    return Reader([app = page.app, review = page.review, reveal = page.reveal](const ViewContext& context) {
        const std::vector<MenuItem> actions = AIAppActions(app, review, reveal, context.files);
        // The first is what the page is for, as long as the app's alert waits.
        const bool leads = review && app.alertID;
        const View buttons = forEach(actions, [leads](const MenuItem& action, size_t index) {
            return leads && index == 0 ? Button(action.title, PrimaryButtonStyle{}, action.action)
                                       : Button(action.title, SecondaryButtonStyle{}, action.action);
        });
        return when(!actions.empty(), HStack(8, {buttons}));
    });
}

View sectionHeader(const QString& title, const QString& trailing)
{
    return HStack(
        defaultSpacing, {SectionLabel(title), Spacer(), Text(trailing).size(12).medium().color(Brand::textSecondary)});
}

View capabilities(const AIAppState& app)
{
    return VStack(
        Align::leading, 8, {SectionLabel("Can do"), Grid({1, 1}, 6, {forEach(app.capabilities, CapabilityCell)})});
}

// The number in the header counts all the names.
View chips(const QString& title, const std::vector<MacText>& names, bool mono = false)
{
    return VStack(Align::leading, 8, {sectionHeader(title, QString::number(names.size())), ChipList(names, mono)});
}

// The header counts all sessions, even while the list is folded: with 12 sessions and a limit of 8
// it still says 12.
View sessions(const std::vector<SessionRow>& rows)
{
    const auto line = [](const SessionRow& row) {
        return View(SessionLine{row}).padding(0, 5).overlay(Divider(Brand::faintLine), Align::bottom);
    };
    return VStack(Align::leading, 4,
        {
            sectionHeader("Camera, microphone and screen, last 7 days", QString::number(rows.size())),
            ExpandableList({.limit = sessionLimit, .noun = "sessions"}, rows, &SessionRow::id, line),
        });
}

// The note stands in when there are no hosts. The page asks for this block for an AI app, or for
// another app that does have hosts, so other apps never show the note.
View talksTo(const std::vector<AIAppState::Host>& hosts)
{
    const View notRecorded =
        ReadableBlock(EmptyNote("Not recorded in this version. Network watching comes in a later one."), 4);
    return VStack(Align::leading, 4,
        {sectionHeader("Talks to", "Today"), hosts.empty() ? notRecorded.padding(0, 7) : forEach(hosts, HostRow)});
}

View changes(const std::vector<AIAppState::Change>& all, size_t limit)
{
    return VStack(Align::leading, 8,
        {SectionLabel("Changes"), all.empty() ? EmptyNote("Nothing recorded yet.") : ChangeTimeline(all, limit)});
}

} // namespace

// The review must stay first, since `actionButtons` gives the first button the primary style while
// an alert waits.
std::vector<MenuItem> AIAppActions(
    const AIAppState& app, const ReviewAction& review, const RevealAction& reveal, const Files* files)
{
    std::vector<MenuItem> actions;
    // The callback and the alert's id are copied into the action, so the menu item does not depend
    // on `app` afterwards.
    if (review && app.alertID)
        actions.push_back({"Review this change", std::bind_front(review, *app.alertID)});
    // Without a path or without `files` the item is left out. The file is looked up when the list
    // is built, not when the item is pressed.
    if (reveal && app.path && files && files->exists(*app.path))
        actions.push_back({"Show in Finder", std::bind_front(reveal, *app.path)});
    return actions;
}

View AIAppDetailBody::body() const
{
    return VStack(Align::leading, 16,
        {
            header(app),
            Text(app.note).color(Brand::textBody).lineSpacing(2).selectable().padding({.top = -4}),
            actionButtons(*this),
            capabilities(app),
            // A single one is already named further up.
            when(app.controls.size() > 1, chips("Controls these apps", app.controls)),
            when(app.runsIn.size() > 1, chips("Runs inside", app.runsIn)),
            when(!app.toolServers.empty(), chips("Connected tools", app.toolServers, true)),
            when(!app.sessions.empty(), sessions(app.sessions)),
            when(!app.loginItems.empty(), chips("Starts at login", app.loginItems, true)),
            when(app.isAI || !app.hosts.empty(), talksTo(app.hosts)),
            changes(app.changes, changeLimit),
        });
}

View AIAppDetail::body() const
{
    // `changeLimit` is not passed on, so the page folds its changes at the default of 8.
    const View page = AIAppDetailBody{.app = app, .review = review, .reveal = reveal};
    return ScrollView(page.padding({.left = 20, .right = 20, .top = 18, .bottom = 20}).fillWidth()).key(app.id());
}

} // namespace halvorin
