// The entry of every test program with widgets that has none of its own.

#include "support/Environment.h"
#include "support/widget_runner/RepaintCheck.h"

#include <QApplication>

#include <gmock/gmock.h>

namespace {

QtMessageHandler qtHandler = nullptr;

/// Without a screen Qt remarks on every window that it cannot raise or constrain.
void skipOffscreenRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith("This plugin does not support"))
        qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    const halvorin::testing::Environment environment;
    ::testing::InitGoogleMock(&argc, argv);
    qtHandler = qInstallMessageHandler(skipOffscreenRemarks);
    const QApplication application(argc, argv);
    // Every redraw of a window is held against a painting of the whole of it.
    halvorin::testing::RepaintCheck::installOnEveryWindow();
    return RUN_ALL_TESTS();
}
