/*
 * Runs real shell scripts as child processes and checks what they receive, what they send back and
 * how they end. The fixture writes a script into the test folder, launches it and gathers its
 * output and exits through two callbacks. Tests then wait for a condition instead of a fixed time,
 * mostly for a number the script prints once it is ready. Scripts that start a grandchild print
 * its number, so that the test can see whether the whole group is gone.
 */
#include "support/LogTool.h"
#include "support/Testing.h"

#include <fcntl.h>

#include <atomic>
#include <csignal>

namespace halvorin::testing {

namespace {

class HostChildProcessesTest : public ::testing::Test {
protected:
    std::unique_ptr<ChildProcess> launch(const QString& path, const QStringList& arguments = {})
    {
        // Output and exits may be reported on another thread than the test's, hence the lock and
        // the atomic counter. Both callbacks capture the fixture; the tests hold each child in a
        // local variable, which is gone before the fixture is.
        const auto onOutput = [this](QByteArrayView bytes) {
            const std::scoped_lock lock(m_mutex);
            m_output += bytes;
        };
        return mac.services.childProcesses.launch(path, arguments, {onOutput, [this] { ++exits; }});
    }

    std::unique_ptr<ChildProcess> run(const QByteArray& script, const QStringList& arguments = {})
    {
        mac.write("/usr/bin/tool", "#!/bin/sh\n" + script, 0755);
        return launch("/usr/bin/tool", arguments);
    }

    QByteArray output()
    {
        const std::scoped_lock lock(m_mutex);
        return m_output;
    }

    /// The number that a script printed to say that it is ready.
    ProcessID awaitPid()
    {
        // The line break shows that the number is complete; without it, 12 could be read from a
        // half-delivered 1234.
        EXPECT_TRUE(mac.waitUntil([&] { return output().endsWith('\n'); }));
        return output().trimmed().toInt();
    }

    bool awaitExit()
    {
        // Exactly one, so an exit reported twice does not pass once both have arrived.
        return mac.waitUntil([&] { return exits == 1; });
    }

    bool awaitDeath(ProcessID pid)
    {
        // A number that could not be read is 0 and counts as a failure, not as a dead process.
        return pid > 0 && mac.waitUntil([&] { return !ProcProcessTable().executablePath(pid); });
    }

    TestMac mac;
    std::atomic<int> exits = 0;

private:
    std::mutex m_mutex;
    QByteArray m_output;
};

} // namespace

TEST_F(HostChildProcessesTest, PassesArgumentsUntouchedAndDeliversAllOutputBeforeTheExit)
{
    // The noise on stderr must not show up in the output, and cat returns only if standard input
    // is at its end. A million bytes are more than a pipe usually holds, so the exit has to wait
    // until the rest is read.
    const auto child = run(R"(printf '[%s]' "$@"; echo noise >&2; cat; head -c 1000000 /dev/zero)", {"a b", "", "$é"});
    ASSERT_TRUE(awaitExit());
    EXPECT_TRUE(output() == "[a b][][$é]" + QByteArray(1'000'000, 0));
}

TEST_F(HostChildProcessesTest, WhatCannotBeStartedGivesNoChild)
{
    mac.write("/usr/bin/plain", "#!/bin/sh\n");
    mac.write("/usr/bin/garbage", "garbage", 0755);
    // /bin/sh exists on the host but not in the test folder, and a bare "sh" is not searched for.
    // The others are a script not marked executable, an executable file in no known format, and a
    // folder.
    for (const char* path : {"/bin/sh", "/usr/bin/plain", "/usr/bin/garbage", "/usr/bin", "sh"})
        EXPECT_FALSE(launch(path)) << path;
    EXPECT_EQ(exits, 0);
}

TEST_F(HostChildProcessesTest, AChildInheritsNoDescriptorAndNoSignalSetting)
{
    // F_DUPFD returns a descriptor of 100 or more without the close-on-exec flag, so it would
    // reach the child unless the launch prevents it.
    const FileDescriptor inheritable(::fcntl(STDERR_FILENO, F_DUPFD, 100));
    // An ignored signal stays ignored across exec. SIGTERM is number 15, so a leak would show as
    // 4000 in the SigIgn mask, where the pattern wants zeros.
    const auto usual = ::signal(SIGTERM, SIG_IGN);
    const auto child = run("test -e /proc/self/fd/$1 && echo inherited; exec grep -E 'Sig(Blk|Ign)' /proc/self/status",
        {QString::number(inheritable.get())});
    ::signal(SIGTERM, usual);
    ASSERT_TRUE(awaitExit());
    // The C library keeps two signals above the first 31 to itself.
    EXPECT_THAT(output().toStdString(), ::testing::MatchesRegex("SigBlk:\t0+\nSigIgn:\t0+1?[08]0{7}\n"));
}

TEST_F(HostChildProcessesTest, AChildThatIgnoresTheRequestToEndIsKilledAndReaped)
{
    // A shell runs its trap only between commands, but wait is interrupted by the signal. The loop
    // then goes on, so the request alone cannot end this child.
    const auto child = run("trap 'echo asked' TERM; echo $$; while :; do sleep 1 & wait; done");
    const ProcessID pid = awaitPid();
    child->terminate();
    ASSERT_TRUE(awaitExit());
    EXPECT_TRUE(output().endsWith("asked\n"));
    // Signal 0 only asks whether the process exists. It would still succeed for one that has died
    // but was not reaped.
    EXPECT_NE(::kill(pid, 0), 0);
}

TEST_F(HostChildProcessesTest, TheEndIsReportedThoughAGrandchildHoldsThePipe)
{
    // The sleeping grandchild keeps the write end of the pipe open, so waiting for the end of the
    // output would take ten minutes.
    const auto child = run("sleep 600 & echo $!");
    ASSERT_TRUE(awaitExit());
    EXPECT_TRUE(awaitDeath(awaitPid()));
}

TEST_F(HostChildProcessesTest, DestroyingAChildEndsItsWholeGroupInSilence)
{
    // An ignored signal is inherited, so neither the shell nor the sleep reacts to SIGTERM and
    // both have to be killed.
    auto child = run("trap '' TERM; sleep 600 & echo $!; wait");
    const ProcessID grandchild = awaitPid();
    child.reset();
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(awaitDeath(grandchild));
}

TEST_F(HostChildProcessesTest, AChildDoesNotSurviveOurBeingKilled)
{
    const auto launchAndDie = [&] {
        const auto child = run("echo $$; exec sleep 600");
        // The death test runs in a process of its own, so the number has to come back through a
        // file. SIGKILL runs no destructors, so the child's end cannot depend on ours being
        // called.
        mac.write("/pid", QByteArray::number(awaitPid()));
        ::raise(SIGKILL);
    };
    EXPECT_EXIT(launchAndDie(), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(awaitDeath(mac.bytes("/pid").toInt()));
}

TEST_F(HostChildProcessesTest, OutputArrivesWhileTheChildRunsAndACrashIsReported)
{
    LogTool log(mac);
    const auto child = launch("/usr/bin/log", {"stream", "--predicate", "a == \"b\""});
    // No line break follows, so the bytes must be passed on as they come and not held back until a
    // line is full.
    log.feedBytes("first");
    ASSERT_TRUE(mac.waitUntil([&] { return output() == "first"; }));
    EXPECT_THAT(log.starts("stream").at(0).arguments, ElementsAre("stream", "--predicate", "a == \"b\""));
    EXPECT_EQ(exits, 0);
    log.killStream();
    EXPECT_TRUE(awaitExit());
}

} // namespace halvorin::testing
