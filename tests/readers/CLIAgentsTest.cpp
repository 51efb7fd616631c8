/*
 * Checks how command-line agents are found on disk and recognised among running processes.
 * `locate` maps each tool to its real file, `processes` reduces the process table to entries, and
 * `running` combines tools, entries and located files into a set of tools with the app that hosts
 * them. Small invented tools and process trees stand for the real ones.
 */
#include "readers/CLIAgents.h"

#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {

namespace {

using CLIAgents::Located;
using CLIAgents::ProcessEntry;
using RunningSet = QSet<CLIAgents::Running>;

// `a` and `b` share the command `al`, which shows how a tie between tools is settled.
const std::vector<AICatalog::CLITool> tools = {{.id = "a", .commands = {"alpha", "al"}},
    {.id = "b", .commands = {"beta", "al"}}, {.id = "c", .commands = {"gamma"}}};

} // namespace

TEST(CLIAgents, LocatesTheFirstCommandInTheFirstFolderThroughItsLinks)
{
    TestMac mac;
    // The folders are searched anew on each call, because the `node` version folder is only
    // created later in the test.
    const auto locate = [&] { return CLIAgents::locate(tools, CLIAgents::searchDirectories(mac.files), mac.files); };
    // Neither a file without the right to execute nor a folder counts as a command.
    mac.write("/Users/me/.local/bin/gamma", "", 0644);
    mac.write("/usr/local/bin/gamma/folder", "");
    EXPECT_EQ(locate(), Located());

    // The order of commands goes before that of folders: `a` takes `alpha`, though `al` is there
    // too. `b` has only `al` and takes it from the earlier folder. The link leads from
    // `/opt/local/bin` up two levels to `/opt/alpha/2.1`.
    mac.write("/opt/homebrew/bin/al", "", 0755);
    mac.write("/Users/me/.local/bin/al", "", 0755);
    mac.write("/opt/alpha/2.1", "", 0755);
    mac.link("/opt/local/bin/alpha", "../../alpha/2.1");
    mac.write("/Users/me/.nvm/versions/node/v20/bin/gamma", "", 0755);
    EXPECT_EQ(locate(),
        (Located{{"a", "/opt/alpha/2.1"}, {"b", "/Users/me/.local/bin/al"},
            {"c", "/Users/me/.nvm/versions/node/v20/bin/gamma"}}));
}

TEST(CLIAgents, OnlyAnInterpretersFirstArgumentsAreRead)
{
    TestMac mac;
    // Of these ten arguments, the first eight are kept for `node` and none for `zsh`.
    const QStringList arguments = QString("0 1 2 3 4 5 6 7 8 9").split(' ');
    mac.startProcess({0, 0, "/kernel"});
    mac.startProcess({10, 1, "/bin/zsh", arguments});
    mac.startProcess({11, 10, "/bin/node", arguments});
    EXPECT_THAT(CLIAgents::processes(mac.platform().processTable),
        ElementsAre(ProcessEntry{10, 1, "zsh", "/bin/zsh"},
            ProcessEntry{11, 10, "node", "/bin/node", macTexts(arguments.first(8))}));
}

TEST(CLIAgents, AProcessMatchesByNameByPathOrByItsScript)
{
    // An interpreter is judged by its script: options such as `--inspect` are skipped, `.js` is
    // dropped, and what follows the script is not looked at. The script's folder does not count,
    // nor does the interpreter's own argument 0. `al` goes to `a`, the first tool listed.
    const std::pair<ProcessEntry, QString> cases[] = {
        {{.name = "beta"}, "b"},
        {{.name = "al"}, "a"},
        {{.name = "Beta"}, ""},
        {{.name = "2.1", .path = "/opt/gamma/2.1"}, "c"},
        {{.name = "beta", .path = "/Applications/Editor.app/Contents/beta"}, ""},
        {{.name = "node", .arguments = {"node", "--inspect", "/opt/x/beta.js", "alpha"}}, "b"},
        {{.name = "python3", .arguments = {"python3", "-m", "gamma"}}, "c"},
        {{.name = "node", .arguments = {"beta", "-v"}}, ""},
        {{.name = "node", .arguments = {"node", "/opt/beta/cli.js", "beta"}}, ""},
        {{.name = "vim", .arguments = {"vim", "beta.js"}}, ""},
    };
    for (const auto& [process, tool] : cases) {
        EXPECT_EQ(CLIAgents::running(tools, {process}, {{"c", "/opt/gamma/2.1"}}),
            tool.isEmpty() ? RunningSet() : RunningSet({{tool, std::nullopt}}))
            << raw(process.name) << ' ' << raw(process.arguments).join(' ');
    }
}

TEST(CLIAgents, TheHostIsTheOutermostBundleOfTheNearestAppAbove)
{
    // 12 and 13 have the same tool and host, so they give one member. For 21 the nearest app is
    // the helper, which counts as the `Editor.app` around it. Process 1 is no host even from
    // inside an `.app`. A missing parent (99) gives no host, and the loop of 50 and 51 must come
    // to an end.
    const std::vector<ProcessEntry> processes = {
        {1, 0, "launchd", "/System/Init.app/launchd"},
        {10, 1, "Terminal", "/Applications/Terminal.app/Contents/MacOS/Terminal"},
        {11, 10, "zsh", "/bin/zsh"},
        {12, 11, "alpha"},
        {13, 11, "alpha"},
        {20, 11, "Helper", "/Applications/Editor.app/Contents/Helper.app/Helper"},
        {21, 20, "alpha"},
        {30, 1, "alpha"},
        {40, 99, "beta"},
        {50, 51, "gamma"},
        {51, 50, "loop"},
    };
    EXPECT_EQ(CLIAgents::running(tools, processes, {}),
        (RunningSet{{"a", "/Applications/Terminal.app"}, {"a", "/Applications/Editor.app"}, {"a"}, {"b"}, {"c"}}));
}

} // namespace halvorin::testing
