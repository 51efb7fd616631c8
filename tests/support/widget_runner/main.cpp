// The entry of every test program with widgets that has none of its own.

#include "support/Environment.h"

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
    // Every redraw of a window is held against a painting of the whole of it.
    qputenv("HALVORIN_CHECK_REPAINTS", "1");
    ::testing::InitGoogleMock(&argc, argv);
    qtHandler = qInstallMessageHandler(skipOffscreenRemarks);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
