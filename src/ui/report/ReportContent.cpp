/*
 * Frames the report: picks the view for the current place, scrolls it, and supplies the titles,
 * notes and banners that the sections share. body() hands over to chrome() through following(),
 * and sectionScroll() wraps what sectionPane() chooses by the section of the current place. The
 * report and its inputs are shared and const, while what the user chooses lives in ReportState,
 * reached by pointer. Actions made here are bound to the navigation in that state, not to this
 * object, so they do not depend on how long it lives.
 */
#include "ui/report/ReportContent.h"

#include "base/Keys.h"
#include "ui/kit/Kit.h"

namespace halvorin {

// The inputs move into one shared block, so copies of this object share them; the state is only
// pointed to, not owned.
ReportContent::ReportContent(Inputs inputs, ReportState& state)
    : m_inputs(std::make_shared<const Inputs>(std::move(inputs)))
    , m_state(&state)
{
}

View ReportContent::body() const
{
    // What the user chose is read in there, so that whoever gathered the report does not follow it.
    return following(&ReportContent::chrome);
}

// The reader holds a copy of this object and not `this`, as it may run when the original is gone;
// the copy also keeps the report alive.
View ReportContent::following(View (ReportContent::*part)() const) const
{
    return Reader([content = *this, part](const ViewContext&) { return (content.*part)(); });
}

OpenApp ReportContent::openApp() const
{
    return std::bind_front(&ReportNavigation::openApp, &navigation());
}

Action ReportContent::showSection(Section section) const
{
    return std::bind_front(&ReportNavigation::showSection, &navigation(), section);
}

View ReportContent::sectionScroll() const
{
    // The request count is part of the scroll view's key, so two requests from outside for the
    // same alert give two different keys. The focus is left out of that key but is in placeKey(),
    // so clearing a focus keeps the scroll view's key while the remembered place becomes another.
    const Place place = navigation().currentPlace();
    const auto focused = navigation().focusedAlertID();
    const View column = VStack(Align::leading, 16, {sectionPane()}).maxWidth(775).padding(28, 24).fillWidth();
    // Back and Forward return to the control that the user left on that page, and say which page it is.
    return ScrollView(column, focused ? alertKey(*focused) : QString())
        .remembersFocus(placeKey(place), navigation().steppedInHistory(), placeName(place))
        .key(joinedKey({QString::number(navigation().requestCount()), rawValue(place.section),
            place.app.value_or(MacText()).key()}));
}

QString ReportContent::placeKey(const Place& place)
{
    const QString focus = place.focus ? QString::number(int(place.focus->kind)) + rawValue(place.focus->sensor) : "";
    return joinedKey({rawValue(place.section), place.app.value_or(MacText()).key(), focus});
}

QString ReportContent::placeName(const Place& place) const
{
    // An app that is not in the report's list is named by its bundle id, so the place still has a
    // name to speak.
    QString name = rawValue(place.section);
    if (place.app) {
        const auto listed = std::ranges::find(report().appList, *place.app, &WeeklyReport::AppListRow::bundleID);
        name = listed == report().appList.end() ? ShownName::cleaned(*place.app) : ShownName::cleaned(listed->name);
    }
    return place.focus ? joinedForSpeech({name, focusCaption(*place.focus)}, ". ") : name;
}

View ReportContent::sectionPane() const
{
    const Place place = navigation().currentPlace();
    const auto titled = [&](const QString& subtitle, const View& content) {
        return Group({sectionHeader(rawValue(place.section), subtitle), content});
    };
    // The overview, the permissions and an app's own page go without titled(); the first two draw
    // their own title. There is no default case, so a new section needs its line here, or control
    // would run into Q_UNREACHABLE().
    switch (place.section) {
    case Section::overview: return overviewContent();
    case Section::alerts: return titled("what Halvorin told you about, and what you decided", alertsContent());
    case Section::activity: return titled("every use of the camera, microphone and screen", activityContent());
    case Section::aiApps: return titled("what each one can do, and what changed", aiAppsContent());
    case Section::apps: return place.app ? appPageContent(*place.app) : titled({}, following(&ReportContent::appList));
    case Section::permissions: return permissionsSection();
    case Section::connections:
        return titled("addresses apps reached this week", emptyNote("Nothing recorded this week."));
    }
    Q_UNREACHABLE();
}

View ReportContent::titleBlock(const QString& title, const QString& subtitle)
{
    // A section that comes in the place of the control that opened it, such as a figure's tile, says which it is.
    return VStack(Align::leading, 3,
        {
            Text(title).size(24).bold().tracking(-0.48).accessibilityRole(QAccessible::Heading).accessibilityLive(),
            Text(subtitle).color(Brand::textSecondary),
        });
}

View ReportContent::sectionHeader(const QString& title, const QString& subtitle) const
{
    return titleBlock(title, subtitle.isEmpty() ? report().rangeLong : report().rangeLong + " · " + subtitle);
}

View ReportContent::noteBox(const View& content)
{
    return content.fillWidth().padding(16, 12).outlinedBox(10);
}

View ReportContent::emptyNote(const QString& text, const std::optional<QString>& symbol)
{
    return noteBox(EmptyNote(text, symbol));
}

View ReportContent::focusBanner(Focus focus, const QString& buttonTitle) const
{
    // Clearing is a move to the same place without its focus, so Back can return to the narrowed
    // view.
    const Action clearFocus = std::bind_front(&ReportNavigation::clearFocus, &navigation());
    return HStack(10,
        {
            Symbol("line.3.horizontal.decrease.circle").size(12).semibold().color(Brand::accent),
            Text(focusCaption(focus)).size(12.5).color(Brand::textBody).accessibilityLive(),
            Spacer(),
            Button(buttonTitle, LinkButtonStyle{.inset = true}, clearFocus),
        })
        .padding({.left = 16, .right = 6, .top = 4, .bottom = 4})
        .background(Brand::okFill.opacity(0.6), 7);
}

} // namespace halvorin
