/*
 * Joins the tray's drawing to the model: each call of body() hands the current state, clock and
 * choices to a fresh TrayContent.
 */
#include "ui/tray/TrayView.h"

#include "app/AppModel.h"
#include "ui/tray/TrayContent.h"

#include <QScreen>

namespace halvorin {

// The base is built before the members that body() reads, so its constructor may keep the callback
// but must not call it.
TrayView::TrayView(AppModel& model)
    : RootView({.appearance = &model.platform().appearance}, std::bind_front(&TrayView::body, this), Sizing::fitView)
    , m_model(model)
    , m_actions(TrayActions::on(model))
    , m_choices(model.platform().scheduler)
    , m_now(model.now())
{
}

View TrayView::body()
{
    const TrayContent content = {
        .state = m_model.tray(),
        .now = *m_now,
        .fmt = m_model.fmt(),
        .actions = m_actions,
        .choices = m_choices,
        .keyNames = m_model.desktop().keyNames,
        .scrollLimit = scrollLimit(),
    };
    return content.body().task({}, [this] { return followClock(); });
}

double TrayView::scrollLimit() const
{
    constexpr int screenMargin = 24;
    constexpr int headerAndFooter = 150;
    // A screen with 900 available gives 900 - 24 - 150 = 726, while one with 400 would give 226
    // and gets 240.
    return std::max(240, screen()->availableGeometry().height() - screenMargin - headerAndFooter);
}

Subscription TrayView::followClock()
{
    const auto readClock = [this] { m_now.set(m_model.now()); };
    readClock();
    return m_model.platform().scheduler.every(30s, 1s, readClock);
}

} // namespace halvorin
