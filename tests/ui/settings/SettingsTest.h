/*
 * Gives the settings tests a model that builds the real settings window, and a way to reach a tab
 * in it by clicking.
 */
#pragma once

#include "app/AppTest.h"
#include "ui/settings/SettingsView.h"
#include "ui/support/User.h"

namespace halvorin::testing {

using ::testing::IsSupersetOf;

class SettingsTest : public AppTest {
protected:
    SettingsTest()
    {
        views.settings = [](AppModel& model) { return std::make_unique<SettingsWindow>(model); };
    }

    /// Opens a new settings window on that tab.
    User open(const QString& tab)
    {
        // A window from an earlier call is closed here, so the User of that call must not be used
        // any more.
        model().windows().close(Window::settings);
        model().windows().open(Window::settings);
        User user(*model().windows().window(Window::settings));
        user.click(tab);
        return user;
    }
};

} // namespace halvorin::testing
