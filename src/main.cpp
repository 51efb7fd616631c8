/*
 * Finds the Mac folder, builds the platform, the desktop session and the application on top of it,
 * then runs the event loop. Later objects are built from earlier ones, and locals are destroyed in
 * reverse, so the order of declarations matters.
 */
#include "app/HalvorinApp.h"
#include "platform/host/HostPlatform.h"
#include "platform/host/desktop/HostDesktop.h"
#include "ui/Views.h"
#include "ui/kit/style/StockWidgetLook.h"

#include <QApplication>

#include <cstdio>

using namespace halvorin;

namespace {

constexpr int usageError = 2;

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
    // Qt keeps a reference to the count, so the variable must outlive the application.
    const QApplication application(argumentCount, argv);
    QApplication::setApplicationName("Halvorin");

    DBusNotificationCenter notifications;
    HostPlatform host(*folder, notifications);
    HostDesktop session(*folder, host.platform(), notifications);
    const Subscription styling = styleStockWidgets(host.platform().appearance);
    const HalvorinApp halvorin(host.platform(), session.desktop(), makeViews());
    return QApplication::exec();
}
