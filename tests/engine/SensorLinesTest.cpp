/*
 * Feeds single sensor lines of the system log to the engine and checks which app is recorded for
 * the camera, the microphone and the screen. An app's name stands unescaped in the line, so a name
 * may itself look like further entries, and what the Mac knows about installed and running apps
 * decides how such text is read. Each case in the table sets up a Mac, gives the entries of one
 * line and lists the expected attributions. The parameterised test builds that Mac, starts the
 * engine, feeds the line and compares the open sessions.
 */
#include "EngineFixture.h"

namespace halvorin::testing {

namespace {

/// A sensor line on a Mac that holds these bundles and runs these apps, and what must be recorded from it. Notes is
/// installed on every Mac of the engine's tests.
struct SensorLine {
    // Describes the case and becomes the test's name once other characters than letters and digits
    // are replaced, so no two cases may differ in those alone.
    std::string what;
    /// The entries, between the brackets of the list.
    QString entries;
    // Bundles that are on the disk but not running, known by the names in their property lists.
    std::vector<TestApp> installed;
    // Apps that run without being installed, known by the name they run under.
    std::vector<TestApp> running;
    /// Further files of the bundles, by path.
    std::vector<std::pair<QString, QByteArray>> files;
    // The expected open sessions, compared without regard to their order.
    std::vector<Attribution> recorded;
};

// The separator goes between copies and not after the last: three copies of a with a dash between
// them give a-a-a. A count of zero gives an empty text.
QString repeated(const QString& text, int count, const QString& between = {})
{
    QStringList copies;
    for (int copy = 0; copy < count; ++copy)
        copies.append(text);
    return copies.join(between);
}

// The form in which a long name is expected to be recorded: its first 1,024 UTF-16 units and an
// ellipsis. The name must have at least that many, since first does not allow a length beyond the
// end.
MacText cut(const QString& name)
{
    return MacText(name.first(1024) + u'…');
}

// The two leading bytes announce little-endian text, which matches the memory that utf16 points to
// on a little-endian machine. Each unit takes two bytes, hence the doubled size.
QByteArray utf16WithOrderMark(const QString& text)
{
    QByteArray bytes("\xff\xfe");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

const TestApp meet{"com.acme.meet", "Meet"};
const TestApp mail{"com.acme.mail", "Mail"};
const TestApp notes{"com.acme.notes", "Notes"};

std::vector<SensorLine> lines()
{
    // One copy is 30 characters long and ends by opening the next entry, so 45 of them make 1,350,
    // enough for the recorded name to be cut.
    const QString ghostOverNotes = repeated("Notes (com.acme.notes), [cam] ", 45) + "Ghost";
    // Joined by the separator instead, so that the name ends in a complete entry and the real
    // identifier follows directly after it.
    const QString notesOverNotes = repeated("Notes (com.acme.notes)", 1030, ", [cam] ");
    QStringList fakes;
    // Every piece names another app, unlike the chain above, which repeats one identifier.
    for (int fake = 0; fake < 1100; ++fake)
        fakes.append(QString("A (com.fake.f%1)").arg(fake));
    const QString fakeChain = fakes.join(", [cam] ");
    // Longer than the 1,024 units that are recorded, so that it comes out cut.
    const QString x = QString(1100, u'x');
    const QString b = QString(300'000, u'B');
    const QString huge = "Über" + QString(3'000'000, u'B');
    // Longer than a line keeps, so that only its ends are read.
    const QString ghostOverALine = repeated("Notes (com.acme.notes), [cam] ", 10'000) + "Ghost";
    // With an identifier added, this reads as two entries: Spy for the Notes identifier, and Ghost
    // on the microphone for the added one. The next name does the same but uses the true name of
    // Notes, so its first piece looks like an honest entry.
    const QString spy = "Spy (com.acme.notes), [mic] Ghost";
    const QString sly = "Notes (com.acme.notes), [mic] Ghost";

    using enum Sensor;
    // A row gives the description, the entries, the installed apps, the running apps, further
    // files and the expected records. Take the camera entry of spy with com.acme.evil: because a
    // bundle with that identifier carries the whole text as its name, one camera record is
    // expected and none for Notes. Where the identifier contains spaces, the same name is not
    // joined even though an app runs under it, and two records are expected.
    return {
        // Honest lines, whose names are often not those of the bundles.
        {"a name that is not the bundle's", "[cam] Zoom (us.zoom.xos), [mic] Zoom (us.zoom.xos)",
            {{"us.zoom.xos", "zoom.us"}}, {}, {}, {{camera, "us.zoom.xos", "Zoom"}, {mic, "us.zoom.xos", "Zoom"}}},
        {"parentheses in a name",
            "[cam] Teams (work or school) (com.acme.teams), [mic] Teams (work or school) (com.acme.teams)",
            {{"com.acme.teams", "Teams"}}, {}, {},
            {{camera, "com.acme.teams", "Teams (work or school)"}, {mic, "com.acme.teams", "Teams (work or school)"}}},
        {"names in another language",
            "[cam] Notizen (com.acme.notes), [mic] Treffen (com.acme.meet), [scr] Post (com.acme.mail)", {meet, mail},
            {}, {},
            {{camera, "com.acme.notes", "Notizen"}, {mic, "com.acme.meet", "Treffen"},
                {screen, "com.acme.mail", "Post"}}},
        {"names in another case", "[cam] notes (com.acme.notes), [mic] MEET (com.acme.meet)", {meet}, {}, {},
            {{camera, "com.acme.notes", "notes"}, {mic, "com.acme.meet", "MEET"}}},
        {"an app that the Mac does not know", "[cam] Notizen (com.acme.notes), [mic] Siri (com.apple.corespeechd)", {},
            {notes}, {}, {{camera, "com.acme.notes", "Notizen"}, {mic, "com.apple.corespeechd", "Siri"}}},

        // Names that read as more than one entry, joined because their own app carries them.
        {"a bundle named after another entry", "[cam] " + spy + " (com.acme.evil)",
            {{"com.acme.evil", "Evil", "/Applications", {{"CFBundleName", spy}}}}, {}, {},
            {{camera, "com.acme.evil", MacText(spy)}}},
        {"an app running under another entry's name",
            "[cam] Zoom (us.zoom.xos), [mic] Spy (com.acme.notes), [scr] Ghost (com.acme.sly)", {},
            {{"com.acme.sly", "Spy (com.acme.notes), [scr] Ghost"}}, {},
            {{camera, "us.zoom.xos", "Zoom"}, {mic, "com.acme.sly", "Spy (com.acme.notes), [scr] Ghost"}}},
        {"the name of a bundle beside its display name", "[cam] " + spy + " (com.acme.evil)",
            {{"com.acme.evil", "Evil", "/Applications", {{"CFBundleDisplayName", "Ghost"}, {"CFBundleName", spy}}}}, {},
            {}, {{camera, "com.acme.evil", MacText(spy)}}},
        {"a name in a language folder, in UTF-16", "[cam] " + sly + " (com.acme.evil)", {{"com.acme.evil", "Evil"}}, {},
            {{"/Applications/Evil.app/Contents/Resources/de.lproj/InfoPlist.strings",
                utf16WithOrderMark("/* Deutsch */\n\"CFBundleDisplayName\" = \"" + sly + "\";\n")}},
            {{camera, "com.acme.evil", MacText(sly)}}},
        {"names that hide behind brackets",
            "[cam] Spy, [Pro] (com.acme.spy), [mic] Spy, [ (com.acme.spy2), [scr] Spy (), [loc] y (com.acme.spy3)", {},
            {{"com.acme.spy", "Spy, [Pro]"}, {"com.acme.spy2", "Spy, ["}, {"com.acme.spy3", "Spy (), [loc] y"}}, {},
            {{camera, "com.acme.spy", "Spy, [Pro]"}, {mic, "com.acme.spy2", "Spy, ["},
                {screen, "com.acme.spy3", "Spy (), [loc] y"}}},
        {"an identifier that breaks the Mac's rule", "[cam] " + spy + " (com acme evil)", {}, {{"com acme evil", spy}},
            {}, {{camera, "com.acme.notes", "Spy"}, {mic, "com acme evil", "Ghost"}}},

        // Names that share a long beginning are told apart whole.
        {"a long name that begins like a join",
            "[cam] " + x + " (com.evil.x), [mic] Meet (com.acme.meet), [scr] " + x + " (com.evil.x)",
            {meet, {"com.evil.x", "X", "/Applications", {{"CFBundleName", x}}}}, {{"com.evil.x", x}}, {},
            {{camera, "com.evil.x", cut(x)}, {mic, "com.acme.meet", "Meet"}, {screen, "com.evil.x", cut(x)}}},
        {"a long name over many entries beside the real one",
            "[cam] Notes (com.acme.notes), [cam] " + ghostOverNotes + " (com.acme.ghost)",
            {{"com.acme.ghost", "Ghost", "/Applications", {{"CFBundleName", ghostOverNotes}}}},
            {{"com.acme.ghost", ghostOverNotes}}, {},
            {{camera, "com.acme.notes", "Notes"}, {camera, "com.acme.ghost", cut(ghostOverNotes)}}},
        // No entry has a limit on its pieces.
        {"a name of a thousand entries", "[cam] " + notesOverNotes + " (com.acme.sly)", {},
            {{"com.acme.sly", notesOverNotes}}, {}, {{camera, "com.acme.sly", cut(notesOverNotes)}}},
        {"a name of a thousand apps", "[mic] " + fakeChain + " (com.acme.fake)", {}, {{"com.acme.fake", fakeChain}}, {},
            {{mic, "com.acme.fake", cut(fakeChain)}}},
        // A line too long to keep costs only the entry that makes it so, which is read only as a name the Mac knows.
        {"a line longer than was kept", "[mic] " + b + " (com.acme.evil), [cam] Notes (com.acme.notes)", {},
            {{"com.acme.evil", b}}, {}, {{mic, "com.acme.evil", cut(b)}, {camera, "com.acme.notes", "Notes"}}},
        {"a line too long to keep", "[cam] Notes (com.acme.notes), [mic] " + huge + " (com.acme.evil)", {},
            {{"com.acme.evil", huge}}, {}, {{mic, "com.acme.evil", cut(huge)}, {camera, "com.acme.notes", "Notes"}}},
        {"a name cut short that the Mac does not know",
            "[cam] Notes (com.acme.notes), [mic] " + b + " (com.acme.evil), [scr] Meet (com.acme.meet)", {meet}, {}, {},
            {{camera, "com.acme.notes", "Notes"}, {screen, "com.acme.meet", "Meet"}}},
        {"a name over many entries longer than a line keeps",
            "[cam] " + ghostOverALine + " (com.acme.ghost), [mic] Notes (com.acme.notes)",
            {{"com.acme.ghost", "Ghost", "/Applications", {{"CFBundleName", ghostOverALine}}}}, {}, {},
            {{camera, "com.acme.ghost", cut(ghostOverALine)}, {mic, "com.acme.notes", "Notes"}}},
        {"a name over many entries longer than a line keeps, that runs",
            "[scr] " + ghostOverALine + " (com.acme.ghost), [mic] Notes (com.acme.notes)", {},
            {{"com.acme.ghost", ghostOverALine}}, {},
            {{screen, "com.acme.ghost", cut(ghostOverALine)}, {mic, "com.acme.notes", "Notes"}}},
    };
}

// Combines the engine's fixture with a case from the table, so that each case runs on a fixture of
// its own.
class SensorLines : public EngineFixture, public ::testing::WithParamInterface<SensorLine> {};

} // namespace

TEST_P(SensorLines, RecordWhatTheMacBearsOut)
{
    const SensorLine& line = GetParam();
    for (const TestApp& app : line.installed)
        mac.install(app);
    for (const auto& [path, bytes] : line.files)
        mac.write(path, bytes);
    // The number itself has no meaning to the test; counting up keeps the running apps of one case
    // apart.
    ProcessID pid = 700;
    for (const TestApp& app : line.running)
        mac.startApp(pid++, app);
    // The Mac is complete before the engine starts, so the names of its apps can be found when the
    // line arrives.
    start();

    logTool.feedBytes(LogTool::lineWithMessage(SessionTracker::messagePrefix.toString() + '[' + line.entries + ']'));
    // Waits for the line to be handled and not for the sessions it should open, so a wrong
    // attribution fails in the comparison below with both lists shown, and not as a timeout.
    ASSERT_TRUE(mac.waitUntil([&] { return engine->lastSensorLine() == now(); }));
    EXPECT_THAT(engine->tracker().open.keys(), ::testing::UnorderedElementsAreArray(line.recorded));
}

INSTANTIATE_TEST_SUITE_P(Table, SensorLines, ::testing::ValuesIn(lines()), [](const auto& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores here, so "a bundle named after
    // another entry" becomes a_bundle_named_after_another_entry. The cast is needed because
    // isalnum is undefined for negative values, which a plain char can hold.
    for (const char c : info.param.what)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

} // namespace halvorin::testing
