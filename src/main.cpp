#include "app/HalvorinApp.h"
#include "platform/host/HostPlatform.h"
#include "platform/host/desktop/HostDesktop.h"
#include "ui/aiapps/AIAppsWindow.h"
#include "ui/kit/Marks.h"
#include "ui/kit/StockWidgetLook.h"
#include "ui/report/ReportWindow.h"
#include "ui/settings/SettingsView.h"
#include "ui/setup/OnboardingWindow.h"
#include "ui/tray/TrayView.h"

#include <QApplication>

#include <cstdio>

using namespace halvorin;

namespace {

constexpr int usageError = 2;

Views makeViews(const Appearance& appearance)
{
    return {
        .tray = [](AppModel& model) { return std::make_unique<TrayView>(model); },
        .aiApps = [](AppModel& model) { return std::make_unique<AIAppsWindow>(model); },
        .report = [](AppModel& model) { return std::make_unique<ReportWindow>(model); },
        .onboarding = [](AppModel& model) { return std::make_unique<OnboardingWindow>(model); },
        .settings = [](AppModel& model) { return std::make_unique<SettingsWindow>(model); },
        .menuBarImage = [&appearance](
                            bool alert, bool filled) { return Brand::menuBarImage(alert, filled, *appearance.dark); },
    };
}

} // namespace

int main(int, char** argv)
{
    const auto folder = MacFolder::fromEnvironment();
    if (!folder) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(folder.error()));
        return usageError;
    }

    // There is no command line, not even the toolkit's own.
    int argumentCount = 1;
    const QApplication application(argumentCount, argv);
    QApplication::setApplicationName("Halvorin");

    DBusNotificationCenter notifications;
    HostPlatform host(*folder, notifications);
    HostDesktop session(*folder, host.platform(), notifications);
    const Subscription styling = styleStockWidgets(host.platform().appearance);
    const HalvorinApp halvorin(host.platform(), session.desktop(), makeViews(host.platform().appearance));
    return QApplication::exec();
}
