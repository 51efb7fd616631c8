/*
 * Builds the page of an app as an AIAppState, marked as not being an AI app. The first open alert
 * is looked up before anything else, because it decides the verdict and also goes into commonPage.
 * The fields particular to the app are then set on the page that commonPage returns.
 */
#include "insights/AIAppBuilder.h"
#include "insights/Insights.h"
#include "insights/Wording.h"

#include <algorithm>

namespace halvorin::Insights {

namespace {

using Wording::Verdict;

// The limit is inclusive: 30 days without use count as unused, 29 do not.
constexpr qint64 unusedAfterDays = 30;

// The first match wins: open alert, long disuse, recent events, sensor use. An app unused for 40
// days is therefore reported as unused even if it has a recent event. `openAlert` is null when no
// alert is open.
Verdict verdictOn(const AppInput& input, const AlertRecord* openAlert)
{
    if (openAlert)
        return Verdict::worthALook(
            ShownName::withName(input.app.name, " " + ShownName::text(openAlert->detail)).plainText());
    if (isNotUsedLately(input.app, input.now))
        return Verdict::notUsedLately(Wording::daysUnused(input.app, input.now));
    if (std::ranges::any_of(
            input.events, [&](const AppEvent& event) { return Wording::isRecent(event.at, input.now); }))
        return Verdict::nothingNew("See the changes below.");
    if (input.sessions.empty())
        return Verdict::nothingNew();
    const QString times = input.sessions.size() == 1 ? "once" : counted(std::ssize(input.sessions), "time");
    // The sessions are counted without looking at their dates, so the caller must pass only those
    // of the last week.
    return Verdict::nothingNew("Used the camera, microphone or screen " + times + " in the last week.");
}

} // namespace

AIAppState appDetail(const AppInput& input, const Fmt& fmt)
{
    const AlertRecord* open = Wording::firstOpenAlert(input.alerts);
    AIAppState page = Wording::commonPage(verdictOn(input, open), open, input.events, input.now, fmt);
    page.bundleID = input.app.bundleID;
    page.name = input.app.name;
    page.path = input.app.path;
    page.meta = Wording::dotted({lastUseLine(input.app, input.now, fmt),
        input.installed ? "installed " + fmt.date(*input.installed) : QString()});
    page.capabilities = AIAppBuilder::capabilities(input.permissions, input.targetNames);
    page.controls = AIAppBuilder::controls(input.permissions, input.targetNames);
    page.sessions = appSessions(input.sessions, input.now, fmt);
    for (const LoginItemRecord& item : input.loginItems) {
        if (!item.removedAt)
            page.loginItems.push_back(item.label);
    }
    // AIAppState starts out with `isAI` set, so it has to be cleared for this page.
    page.isAI = false;
    return page;
}

QString lastUseLine(const AppRecord& app, Date now, const Fmt& fmt)
{
    return app.lastForeground ? "Last used " + fmt.relative(*app.lastForeground, now) : "No use recorded yet";
}

bool isNotUsedLately(const AppRecord& app, Date now)
{
    return Wording::daysUnused(app, now) >= unusedAfterDays;
}

} // namespace halvorin::Insights
