/*
 * Checks how the program ends: by a signal, by its own exit with a relaunch, and whether it knows
 * a test run. The signal test needs a real event loop, and the relaunch test a process that really
 * exits.
 */
#include "platform/host/HostLifecycle.h"

#include "support/TestMac.h"
#include "support/Testing.h"

#include <QApplication>
#include <QWidget>

#include <csignal>

namespace halvorin::testing {
namespace {

TEST(Lifecycle, SigtermIsAnEventAndEndsTheLoopWithoutClosingWindows)
{
    HostLifecycle lifecycle({});
    QStringList events;
    const auto terminating = lifecycle.willTerminate.connect([&] { events << "will terminate"; });
    QWidget window;
    window.show();

    // The handler cancels itself and raises the signal again. The second one finds no handler and
    // so ends the loop.
    Subscription handling = lifecycle.handleTerminationSignal([&] {
        events << "handled";
        handling.cancel();
        std::raise(SIGTERM);
    });
    std::raise(SIGTERM);
    // Raising the signal runs no handler on the spot, as that has to wait for the event loop.
    EXPECT_THAT(events, IsEmpty());

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_THAT(events, ElementsAre("handled", "will terminate"));
    EXPECT_TRUE(window.isVisible());
}

TEST(Lifecycle, RelaunchStartsTheExecutableWhenTheProcessIsGone)
{
    // The process that ends is a fork, so that it shares the Mac folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    TestMac mac;
    // Quotes, a variable, a semicolon and blanks would each break the start if the path were
    // pasted unquoted into a shell command.
    const QString program = "/Apps/it's \"$HOME\"; here/Halvorin";
    mac.write(program, "#!/bin/sh\necho \"started with $# arguments\" >\"$0.out\"\n", 0755);

    const auto relaunch = [&] {
        HostLifecycle lifecycle({mac.files.nativePath(program)});
        lifecycle.relaunch();
        lifecycle.exit(3);
    };
    EXPECT_EXIT(relaunch(), ::testing::ExitedWithCode(3), "");
    EXPECT_TRUE(mac.waitUntil([&] { return mac.bytes(program + ".out") == "started with 0 arguments\n"; }));
}

TEST(Lifecycle, AnEmptyVariableMarksATestRunToo)
{
    const HostLifecycle lifecycle({});
    qputenv("XCTestConfigurationFilePath", "");
    EXPECT_TRUE(lifecycle.isTestRun());
    // Removed again, so that the tests after this one do not inherit it.
    qunsetenv("XCTestConfigurationFilePath");
    EXPECT_FALSE(lifecycle.isTestRun());
}

} // namespace
} // namespace halvorin::testing
