/*
 * Checks which server names are read from a tool's JSON and TOML configuration files. The fixture
 * sends a path, key and format through the reader with one cache and one simulated Mac per test,
 * so repeated reads in a test share cached results. Throughout, an empty list means that no
 * servers are configured, and nullopt that the file could not be judged.
 */
#include "readers/CLIAgents.h"
#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {

namespace {

using CLIAgents::ServerNames;

class MCPServers : public ::testing::Test {
protected:
    // The source is built in the order path, format, key, which differs from the order of these
    // parameters.
    ServerNames read(const QString& path = "~/c.json", const QString& key = "servers", const QString& format = "json")
    {
        return CLIAgents::mcpServers({.mcp = {{path, format, key}}}, cache, mac.files);
    }

    static constexpr auto file = "/Users/me/c.json";
    TestMac mac;
    CLIAgents::MCPCache cache;
};

} // namespace

TEST_F(MCPServers, JsonNamesComeFromTheTopLevelAndFromEveryProject)
{
    // Names come out sorted and once each, so the two b entries give one. The value of a server
    // does not matter, as "a": 1 shows. A container of the wrong kind is passed over and gives an
    // empty list, not a failure.
    const std::pair<QByteArray, QStringList> cases[] = {
        {R"({"servers": {"b": {}, "a": 1}, "projects": {"/p": {"servers": {"b": {}}}, "/q": {"servers": {"Z": {}}},
             "/r": 7}})",
            {"Z", "a", "b"}},
        {R"({"servers": ["a"], "projects": [{"servers": {"b": {}}}]})", {}},
        {R"([{"servers": {"a": {}}}])", {}},
    };
    for (const auto& [json, names] : cases) {
        mac.write(file, json);
        EXPECT_EQ(read(), names) << json.constData();
    }
}

TEST_F(MCPServers, ANameTooLongToKeepWholeIsKeptAsAKeyOfItsOwnAndShownWithOneEllipsis)
{
    // The first two differ only beyond the cut; the third ends as a cut key does, but is short enough to keep whole.
    const QString cut = QString(128, 'W') + u'…';
    const QStringList names = {
        QString(300, 'W'), QString(299, 'W') + 'X', "Notes…abcdefghijklmnopqrstuv", QString(128, 'W')};
    // The first two names share their first 299 characters, so cutting alone would merge them into
    // one key and leave three. The last has exactly 128 characters and is not cut.
    mac.write(file,
        QString(R"({"servers": {"%1": {}, "%2": {}, "%3": {}, "%4": {}}})")
            .arg(names[0], names[1], names[2], names[3])
            .toUtf8());
    const ServerNames keys = read();
    ASSERT_TRUE(keys);
    ASSERT_THAT(*keys, SizeIs(4));
    std::vector<MacText> shown;
    for (const QString& key : *keys)
        shown.push_back(CLIAgents::shownServerName(MacText(key)));
    EXPECT_THAT(shown, UnorderedElementsAre(MacText(cut), MacText(cut), MacText(names[2]), MacText(names[3])));
}

TEST_F(MCPServers, TomlNamesComeFromTableLines)
{
    // Only the part after the first dot names a server, so [s.b] and [s.b.env] both give b.
    // Blanks, CRLF and a comment after the bracket are accepted; an assignment or an unclosed
    // bracket spoils the line. In quotes, a dot, a bracket, a hash sign and an escaped quote
    // belong to the name.
    const std::pair<QString, QStringList> cases[] = {
        {"[s.b]\ncommand = 'x'\n[s.b.env]\n\t [s.a] \n[other.c]\n[ss.d]\n[s]\n[s.]", {"a", "b"}},
        {"[s.a]\r\n[s.b]\r\n", {"a", "b"}},
        {"[s.a] # see [docs]\n[s.b]#\n# [s.c]\n[s.d] = 1\n[s.e", {"a", "b"}},
        {"[s.\"a.b\".env]\n[s.'c d']\n[s. e . env ]", {"a.b", "c d", "e"}},
        {R"([s."a]#\"b"] # c)", {"a]#\"b"}},
        {R"([s."open\)", {}},
    };
    for (const auto& [toml, names] : cases)
        EXPECT_EQ(CLIAgents::serverNames(toml, "toml", "s"), names) << toml;
}

TEST_F(MCPServers, ASourceThatIsMissingOutsideHomeOrOfAnotherFormatHasNoServers)
{
    mac.write(file, R"({"servers": {"a": {}}})");
    ASSERT_EQ(read(), QStringList{"a"});
    EXPECT_EQ(CLIAgents::mcpServers({}, cache, mac.files), QStringList());
    // The last two paths lead to the very file that was just read with success. They are refused
    // for how they are written: one does not start at ~, the other climbs out of it.
    for (const char* path : {"~/none.json", "~/c.json/below", file, "~/../me/c.json"})
        EXPECT_EQ(read(path), QStringList()) << path;
    EXPECT_EQ(read("~/c.json", "servers", "yaml"), QStringList());
}

TEST_F(MCPServers, AFileThatCannotBeJudgedIsNotTakenForAnEmptyOne)
{
    const QByteArray valid = R"({"servers": {"a": {}}})";
    // Padding with blanks keeps the JSON valid, so only size decides: 4,999,999 bytes are read and
    // 5,000,000 are not.
    mac.write(file, valid.leftJustified(4'999'999));
    EXPECT_EQ(read(), QStringList{"a"});

    QByteArray crowded = R"({"servers": {"a": 0)";
    // With "a" this makes 1001 names in a small, valid file, so it is their number that is
    // refused.
    for (int i = 0; i < 1000; ++i)
        crowded += ",\"" + QByteArray::number(i) + "\": 0";
    // The nested arrays take 4,000,000 bytes, which is below the size limit, so it is their depth
    // that fails.
    for (const QByteArray& bytes : {valid.leftJustified(5'000'000), valid.chopped(1), QByteArray("{\"\xFF\": 1}"),
             QByteArray(2'000'000, '[') + QByteArray(2'000'000, ']'), crowded + "}}"}) {
        mac.write(file, bytes);
        EXPECT_EQ(read(), std::nullopt) << bytes.left(30).constData();
    }

    mac.makePipe("/Users/me/pipe.json");
    EXPECT_EQ(read("~/pipe.json"), std::nullopt);
}

TEST_F(MCPServers, AFileIsParsedOncePerChangeAndPerKey)
{
    mac.write(file, R"({"servers": {"a": {}}, "other": {"b": {}}})");
    EXPECT_EQ(read(), QStringList{"a"});
    EXPECT_EQ(read("~/c.json", "other"), QStringList{"b"});
    EXPECT_EQ(read("~/c.json", "servers", "toml"), QStringList());

    const AICatalog::CLITool::MCPSource source{"~/c.json", "json", "servers"};
    const auto revision = mac.files.info(file)->revision;
    EXPECT_THAT(cache.lookup(source, revision), Optional(ServerNames(QStringList{"a"})));
    // A planted value that the file does not contain shows that the next read takes it from the
    // cache instead of parsing again.
    cache.store(source, revision, QStringList{"from the cache"});
    EXPECT_EQ(read(), QStringList{"from the cache"});

    // Writing gives the file a new revision, so the planted entry no longer matches.
    mac.write(file, R"({"servers": {"c": {}}})");
    EXPECT_EQ(read(), QStringList{"c"});
}

} // namespace halvorin::testing
