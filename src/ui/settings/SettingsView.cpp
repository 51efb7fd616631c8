/*
 * Joins the four settings tabs into one view and puts it under a title strip as the content of the
 * window.
 */
#include "ui/settings/SettingsView.h"

#include "app/AppModel.h"
#include "ui/kit/Kit.h"

namespace halvorin {

SettingsView::SettingsView(AppModel& model)
    : m_general(model)
    , m_alerts(model)
    , m_history(model)
    , m_about(model)
{
}

View SettingsView::body()
{
    return TabView({
        {"General", "gearshape", [this] { return m_general.body(); }},
        {"Alerts", "bell", [this] { return m_alerts.body(); }},
        {"History", "clock", [this] { return m_history.body(); }},
        {"About", "info.circle", [this] { return m_about.body(); }},
    });
}

SettingsWindow::SettingsWindow(AppModel& model)
    : RootView({&model.platform().appearance},
        [this] {
            // m_tabs is constructed after the RootView base, so this function may run only once
            // the constructor has finished.
            return VStack(0, {TitleStrip(), m_tabs.body()});
        })
    , m_tabs(model)
{
}

} // namespace halvorin
