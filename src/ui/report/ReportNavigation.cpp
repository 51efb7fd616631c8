/*
 * Moves the report between places and keeps the history for stepping through them. openApp(),
 * openStat(), clearFocus() and requests through follow() lead to goTo(), which records the place
 * being left, while step() walks that record instead of adding to it.
 */
#include "ui/report/ReportNavigation.h"

namespace halvorin {

// An alert overrides the place that was asked for, and without one the alert focused before is
// forgotten. A request for the overview returns early, so it does not move a user who has already
// chosen another place.
void ReportNavigation::follow(Place asked, std::optional<AlertID> alert)
{
    if (alert) {
        asked = {Section::alerts};
        m_openAlert.set(alert);
    }
    m_focusedAlertID.set(alert);
    m_initialPlace.set(asked);
    if (asked == Place{Section::overview})
        return;
    m_requestCount.set(requestCount() + 1);
    if (*m_chosenPlace)
        goTo(asked);
    // Set last, as goTo() clears it.
    m_showsRequest.set(currentPlace() == asked);
}

void ReportNavigation::openApp(const MacText& bundleID)
{
    if (!bundleID.isEmpty())
        goTo({Section::apps, bundleID});
}

void ReportNavigation::openAlert(AlertID id)
{
    showSection(Section::alerts);
    m_focusedAlertID.set(id);
    m_openAlert.set(id);
}

void ReportNavigation::openStat(WeeklyReport::Stat::Kind kind)
{
    const auto sessionsOf = [](Sensor sensor) { return Place{Section::activity, {}, Focus{.sensor = sensor}}; };
    const auto accessOf = [](Focus::Kind focus) { return Place{Section::permissions, {}, Focus{focus}}; };

    using Kind = WeeklyReport::Stat::Kind;
    switch (kind) {
    case Kind::camera: return goTo(sessionsOf(Sensor::camera));
    case Kind::microphone: return goTo(sessionsOf(Sensor::mic));
    case Kind::screen: return goTo(sessionsOf(Sensor::screen));
    case Kind::keyboard: return goTo(accessOf(Focus::Kind::keystrokes));
    case Kind::remote: return showSection(Section::alerts);
    case Kind::newAccess: return goTo(accessOf(Focus::Kind::newAccess));
    }
}

void ReportNavigation::clearFocus()
{
    Place place = currentPlace();
    place.focus.reset();
    goTo(std::move(place));
}

void ReportNavigation::toggleAlert(AlertID id)
{
    // One id is held at a time, so opening an alert closes the one that was open.
    m_openAlert.set(isAlertOpen(id) ? std::nullopt : std::optional(id));
}

void ReportNavigation::goTo(Place place)
{
    // Going to the place already shown adds no duplicate to the history.
    if (place == currentPlace())
        return;
    History history = *m_history;
    history.visit(currentPlace());
    m_history.set(std::move(history));
    m_chosenPlace.set(std::move(place));
    m_stepped.set(false);
    m_showsRequest.set(false);
}

void ReportNavigation::step(std::optional<Place> (History::*direction)(Place))
{
    // Works on a copy that is stored only when there is a place to go to, so at either end of the
    // history nothing changes.
    History history = *m_history;
    if (auto place = (history.*direction)(currentPlace())) {
        m_history.set(std::move(history));
        m_chosenPlace.set(std::move(place));
        m_stepped.set(true);
        m_showsRequest.set(false);
    }
}

} // namespace halvorin
