/*
 * Checks how a status message becomes a set of sensor uses, and how a tracker turns successive
 * sets into starts and ends. App names are free text and can contain what separates entries, so a
 * list may have several readings. The names that the Mac knows for an identifier decide between
 * them; without such a match the list is split at each separator. The last test feeds sets to one
 * tracker in order, since each update is compared with the one before.
 */
#include "readers/SessionTracker.h"

#include "support/Testing.h"

namespace halvorin::testing {

namespace {

using Set = QSet<Attribution>;

std::optional<Set> listed(const QString& list)
{
    // Text before the prefix is allowed, as the time shows.
    return SessionTracker::attributions("12:00 Sorted active attributions from SystemStatus update: " + list);
}

} // namespace

TEST(SessionTracker, OnlyABracketedListAfterThePrefixSaysAnything)
{
    // This list is well formed but has no prefix, so nothing may be read from it.
    EXPECT_EQ(SessionTracker::attributions(u"[[cam] Zoom (us.zoom)]"), std::nullopt);
    for (const char* list : {"", "[", "]", "[cam] Zoom (us.zoom)", "[[cam] Zoom (us.zoom)] and more"})
        EXPECT_EQ(listed(list), std::nullopt) << list;
    // Blanks and line breaks around the brackets do no harm, and an empty list is a real answer:
    // nothing is in use.
    EXPECT_EQ(listed(" \n[]\n"), Set());
}

TEST(SessionTracker, ReadsTheWellFormedEntriesOfAList)
{
    // Equal entries collapse in the set. The last pair of parentheses holds the identifier, so
    // "App (Beta) (x.y)" is named "App (Beta)", and a blank name gives way to the identifier. An
    // unknown or upper-case tag, an empty identifier or text after the parenthesis costs only that
    // entry, not its neighbours.
    const std::pair<const char*, Set> cases[] = {
        {"[[cam] A (a), [mic] A (a), [scr] B (b), [cam] A (a)]",
            {{Sensor::camera, "a", "A"}, {Sensor::mic, "a", "A"}, {Sensor::screen, "b", "B"}}},
        {"[[cam] App (Beta) (x.y)]", {{Sensor::camera, "x.y", "App (Beta)"}}},
        {"[[cam] \t (x.y)]", {{Sensor::camera, "x.y", "x.y"}}},
        {"[[cam] A (a), [loc] Maps (maps), [mic] B (b)]", {{Sensor::camera, "a", "A"}, {Sensor::mic, "b", "B"}}},
        {"[[cam] A (), [scr] B (b) c, [mic] C (c)]", {{Sensor::mic, "c", "C"}}},
        {"[[cam] A (a), [[mic] B (b)]", {{Sensor::camera, "a", "A"}, {Sensor::mic, "b", "B"}}},
        {"[[CAM] A (a)]", {}},
        {"[[c(am] A)]", {}},
    };
    for (const auto& [list, expected] : cases)
        EXPECT_EQ(listed(list), expected) << list;
}

TEST(SessionTracker, ANameThatHoldsASeparatorIsCutThereUnlessTheMacKnowsIt)
{
    const Attribution b{Sensor::mic, "b", "B"};
    // Each second member is what remains without known names. "Spy, [Pro] (spy)" splits into a
    // piece without an identifier and one with an unknown tag, so only B is left. "Spy, [cam]x
    // (spy)" leaves a second piece that is a valid entry by itself, for an app named x.
    const std::pair<QString, Set> cases[] = {
        {"Spy, [Pro]", {b}},
        {"Spy, [", {b}},
        {"Spy, [] x", {b}},
        {"Spy, [cam]x", {b, {Sensor::camera, "spy", "x"}}},
        {"Spy, [x] y", {b}},
        {"Spy (), [loc] y", {b}},
    };
    for (const auto& [name, plain] : cases) {
        const QString list = "[[cam] " + name + " (spy), [mic] B (b)]";
        EXPECT_EQ(listed(list), plain) << name;
        const auto known = [&](const MacText& bundleID) {
            return bundleID == "spy" ? std::vector<MacText>{MacText(name)} : std::vector<MacText>();
        };
        // With the name known for spy, the pieces are joined into one camera entry. B has no known
        // names and is still read as it stands.
        EXPECT_EQ(SessionTracker::attributions(SessionTracker::messagePrefix.toString() + list, known),
            (Set{{Sensor::camera, "spy", MacText(name)}, b}))
            << name;
    }
}

TEST(SessionTracker, ANameCannotMoveAUseToAnotherApp)
{
    // What the Mac knows: Notes runs under its German name, and three apps name themselves after other entries.
    const QHash<QString, std::vector<MacText>> names = {
        {"com.acme.notes", {"Notes", "Notizen"}},
        {"us.zoom.xos", {"Zoom"}},
        {"com.acme.evil", {"Spy (com.acme.notes), [mic] Ghost"}},
        {"com.acme.evil2", {"Spy (com.acme.nowhere), [mic] Ghost"}},
        {"com.acme.evil3", {"Spy (com.acme.notes), [scr] Ghost"}},
        {"com.acme.evil4", {"Notes (com.acme.notes), [mic] Ghost", "Ghost"}},
    };
    // An identifier that is not in the table gives an empty list, which stands for an app the Mac
    // does not know.
    const SessionTracker::KnownNames known = [&](const MacText& bundleID) { return names.value(raw(bundleID)); };
    // In the first case the list splits into a camera entry for com.acme.notes and a mic entry for
    // com.acme.evil. Joined, the text before the last identifier is exactly a name known for
    // com.acme.evil, so there is one use, of the camera, the sensor of the first piece. The cases
    // after the gap are plain lists, which known names must not change.
    const std::pair<const char*, Set> cases[] = {
        {"[[cam] Spy (com.acme.notes), [mic] Ghost (com.acme.evil)]",
            {{Sensor::camera, "com.acme.evil", "Spy (com.acme.notes), [mic] Ghost"}}},
        // The app that the name blames is not installed.
        {"[[cam] Spy (com.acme.nowhere), [mic] Ghost (com.acme.evil2)]",
            {{Sensor::camera, "com.acme.evil2", "Spy (com.acme.nowhere), [mic] Ghost"}}},
        {"[[cam] Zoom (us.zoom.xos), [mic] Spy (com.acme.notes), [scr] Ghost (com.acme.evil3)]",
            {{Sensor::camera, "us.zoom.xos", "Zoom"},
                {Sensor::mic, "com.acme.evil3", "Spy (com.acme.notes), [scr] Ghost"}}},
        // Both readings fit what the Mac knows; the app whose own name spans both is the one that used the camera.
        {"[[cam] Notes (com.acme.notes), [mic] Ghost (com.acme.evil4)]",
            {{Sensor::camera, "com.acme.evil4", "Notes (com.acme.notes), [mic] Ghost"}}},
        // A name that the Mac does not know says nothing, even where it knows another name for the app.
        {"[[cam] Spy (com.acme.notes), [mic] Ghost (com.acme.unknown)]",
            {{Sensor::camera, "com.acme.notes", "Spy"}, {Sensor::mic, "com.acme.unknown", "Ghost"}}},

        {"[[cam] Zoom (us.zoom.xos)]", {{Sensor::camera, "us.zoom.xos", "Zoom"}}},
        {"[[cam] Notes (com.acme.notes), [mic] Zoom (us.zoom.xos)]",
            {{Sensor::camera, "com.acme.notes", "Notes"}, {Sensor::mic, "us.zoom.xos", "Zoom"}}},
        {"[[cam] Notizen (com.acme.notes), [mic] Zoom (us.zoom.xos), [scr] Unbekannt (org.example.unknown)]",
            {{Sensor::camera, "com.acme.notes", "Notizen"}, {Sensor::mic, "us.zoom.xos", "Zoom"},
                {Sensor::screen, "org.example.unknown", "Unbekannt"}}},
        {"[[cam] Notes (com.acme.notes), [mic] Notes (com.acme.notes), [scr] Zoom (us.zoom.xos)]",
            {{Sensor::camera, "com.acme.notes", "Notes"}, {Sensor::mic, "com.acme.notes", "Notes"},
                {Sensor::screen, "us.zoom.xos", "Zoom"}}},
    };
    for (const auto& [list, expected] : cases) {
        const QString message = SessionTracker::messagePrefix.toString() + list;
        EXPECT_EQ(SessionTracker::attributions(message, known), expected) << list;
    }
}

TEST(SessionTracker, ANameJoinsAcrossACutOnlyAtTheLengthOfWhatWasLeftOut)
{
    const QString message = SessionTracker::messagePrefix.toString()
        + "[[cam] Notes (com.acme.notes), [cam] No…es (com.acme.notes), [cam] Ghost (com.acme.ghost), [mic] Meet (m)]";
    // The cut tells where the ellipsis stands and that it replaces 40 characters.
    const SessionTracker::Cut cut{message.indexOf(u'…'), 40};
    const Attribution meet{Sensor::mic, "m", "Meet"};
    const auto read = [&](qsizetype leftOut) {
        // The full name as the Mac would know it, with x's in place of the ellipsis. It spans the
        // first three entries of the message, and only the number of x's varies.
        const QString name =
            "Notes (com.acme.notes), [cam] No" + QString(leftOut, u'x') + "es (com.acme.notes), [cam] Ghost";
        const auto known = [&](const MacText& bundleID) {
            return bundleID == "com.acme.ghost" ? std::vector<MacText>{MacText(name)} : std::vector<MacText>();
        };
        // The listing carries the cut along to the parser; value throws if the message was not
        // recognised as a list.
        return SessionTracker::attributions(SessionTracker::listing(message, cut).value(), known);
    };
    // With 40 x's the known name fits around the ellipsis, so three pieces become one entry. Its
    // name is shown as the message has it, ellipsis included.
    EXPECT_EQ(read(40),
        (Set{{Sensor::camera, "com.acme.ghost", "Notes (com.acme.notes), [cam] No…es (com.acme.notes), [cam] Ghost"},
            meet}));
    // The piece that holds the cut is no entry by itself; the others are read as they stand.
    for (const qsizetype leftOut : {39, 41})
        EXPECT_EQ(read(leftOut),
            (Set{{Sensor::camera, "com.acme.notes", "Notes"}, {Sensor::camera, "com.acme.ghost", "Ghost"}, meet}))
            << leftOut;
}

TEST(SessionTracker, ReportsWhatStartedAndWhatEndedInOrder)
{
    const Attribution aCamera{Sensor::camera, "a.app", "A"};
    const Attribution aMic{Sensor::mic, "a.app", "A"};
    const Attribution bCamera{Sensor::camera, "b.app", "B"};
    // Differs from aCamera only in the name, which is enough to make it another attribution.
    const Attribution renamed{Sensor::camera, "a.app", "A 2"};
    const Date first = utc("2026-03-02 09:00");
    using Changes = SessionTracker::Changes;

    SessionTracker tracker;
    // The set has no order of its own; changes come sorted by identifier and then by sensor.
    EXPECT_EQ(tracker.update({bCamera, aMic, aCamera}, first), (Changes{.started = {aCamera, aMic, bCamera}}));
    // An unchanged set reports nothing and must leave the start times alone, as the later ends
    // show.
    EXPECT_EQ(tracker.update({bCamera, aMic, aCamera}, first + 1min), Changes());
    // A new name ends the old use and starts another at the time of this update.
    EXPECT_EQ(tracker.update({bCamera, aMic, renamed}, first + 2min), (Changes{{renamed}, {{aCamera, first}}}));
    // Each end carries the start of its own use, so the renamed one has first + 2min. It comes
    // before aMic although "A" sorts before "A 2": the name plays no part in the order.
    EXPECT_EQ(tracker.update({}, first + 3min),
        (Changes{.ended = {{renamed, first + 2min}, {aMic, first}, {bCamera, first}}}));
    // Ended uses must not stay open, or a later update would end them again.
    EXPECT_TRUE(tracker.open.isEmpty());
}

} // namespace halvorin::testing
