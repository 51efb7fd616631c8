/*
 * Binds the application's view factories to the concrete window classes, so that code holding a
 * `Views` needs to know none of them.
 */
#include "ui/Views.h"

#include "ui/aiapps/AIAppsWindow.h"
#include "ui/kit/controls/Marks.h"
#include "ui/report/ReportWindow.h"
#include "ui/settings/SettingsView.h"
#include "ui/setup/OnboardingWindow.h"
#include "ui/tray/TrayView.h"

namespace halvorin {

Views makeViews()
{
    // Each call of a factory makes a new object that the caller owns, while the model is only
    // passed by reference.
    return {
        .tray = [](AppModel& model) { return std::make_unique<TrayView>(model); },
        .aiApps = [](AppModel& model) { return std::make_unique<AIAppsWindow>(model); },
        .report = [](AppModel& model) { return std::make_unique<ReportWindow>(model); },
        .onboarding = [](AppModel& model) { return std::make_unique<OnboardingWindow>(model); },
        .settings = [](AppModel& model) { return std::make_unique<SettingsWindow>(model); },
        .menuBarImage = Brand::menuBarImage,
    };
}

} // namespace halvorin
