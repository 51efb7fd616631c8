// The entry of every test program with widgets that has none of its own.

#include "support/Environment.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    const halvorin::testing::Environment environment;
    ::testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
