// The entry of every test program that shows widgets.

#include "support/Environment.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    const halvorin::testing::Environment environment;
    ::testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
