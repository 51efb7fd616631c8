#pragma once

#include "ui/kit/core/RootView.h"
#include "ui/settings/AboutSettings.h"
#include "ui/settings/AlertSettings.h"
#include "ui/settings/GeneralSettings.h"
#include "ui/settings/HistorySettings.h"

namespace halvorin {

/// The four tabs, each with the state that it keeps while another is in front. It must outlive its views.
class SettingsView {
public:
    explicit SettingsView(AppModel& model);

    View body();

private:
    GeneralSettings m_general;
    AlertSettings m_alerts;
    HistorySettings m_history;
    AboutSettings m_about;
};

/// The whole content of the settings window.
class SettingsWindow : public RootView {
public:
    explicit SettingsWindow(AppModel& model);

private:
    SettingsView m_tabs;
};

} // namespace halvorin
