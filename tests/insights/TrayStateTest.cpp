/*
 * Checks what the tray shows: the idle state, the tile of a sensor, the one status line and the
 * identity of notices. Tiles are worked out from the app names and from whether the sensors could
 * be read, and the status line picks a single message from several flags that may be set together.
 * States are compared as whole values, so a changed field shows up even when the text stays the
 * same.
 */
#include "insights/TrayState.h"

#include "Fixtures.h"

namespace halvorin::testing {

using Tile = TrayState::Tile;

TEST(TrayState, StartsWithAnIdleTileOfEveryKind)
{
    const TrayState state = TrayState::empty();
    EXPECT_THAT(pluck(state.tiles,
                    [](const Tile& tile) {
                        return cells({tile.id(), tile.value});
                    }),
        ElementsAre("Camera | Off", "Mic | Off", "Screen | Off", "Keyboard | No apps", "Remote | None seen",
            "Network | Not available"));
    // Before any session is known the timeline has just this title, without a start time or ticks.
    EXPECT_EQ(state.timeline, Timeline{.title = "Today"});
}

TEST(TrayState, SensorTileSaysOffOnlyWhenTheSensorsCanBeRead)
{
    constexpr auto mic = Tile::Kind::mic;
    // The last argument has three states: unset while the answer is awaited, false when reading
    // failed, true when it worked. App names count only in the last state; otherwise they are
    // dropped from the tile, so an old list cannot pass for a current one. One app is shown by
    // name, two as a number.
    EXPECT_EQ(TrayState::sensorTile(mic, {"Talk"}, std::nullopt), (Tile{mic, "Checking\u2026", false, {}}));
    EXPECT_EQ(TrayState::sensorTile(mic, {"Talk"}, false), (Tile{mic, "Unknown", false, {}}));
    EXPECT_EQ(TrayState::sensorTile(mic, {}, false), (Tile{mic, "Unknown", false, {}}));
    EXPECT_EQ(TrayState::sensorTile(mic, {}, true), (Tile{mic, "Off", false, {}}));
    EXPECT_EQ(TrayState::sensorTile(mic, {"Talk"}, true), (Tile{mic, "Talk", true, {"Talk"}}));
    EXPECT_EQ(TrayState::sensorTile(mic, {"Talk", "Memo"}, true), (Tile{mic, "2 apps", true, {"Talk", "Memo"}}));
}

TEST(TrayState, StatusLineSaysTheMostPressingThing)
{
    // Each of the first four cases drops the flag that won the one before, which fixes the order
    // of precedence. A count of things to review matters only above zero, so -1 reads as quiet.
    const std::pair<TrayState, QString> cases[] = {
        {{.toReview = 3, .watchingIncomplete = true, .notWatching = true, .needsSetup = true}, "3 to review"},
        {{.watchingIncomplete = true, .notWatching = true, .needsSetup = true}, "Not watching"},
        {{.watchingIncomplete = true, .needsSetup = true}, "Setup not finished"},
        {{.watchingIncomplete = true}, "Partly watching"},
        {with(TrayState::empty(), &TrayState::sensorsWorking, std::nullopt), "Checking\u2026"},
        {TrayState::empty(), "All quiet"},
        {{.toReview = -1}, "All quiet"},
    };
    for (const auto& [state, line] : cases)
        EXPECT_EQ(state.statusLine(), line);
}

TEST(TrayState, NoticesShareAnIdentityByTextButNotAnAction)
{
    using Action = TrayState::Notice::Action;
    const TrayState::Notice gap{"Halvorin was not running.", Action::dismiss, "gap"};
    const auto damaged = with(gap, &TrayState::Notice::key, "damaged");
    // The key takes part in equality but not in the identity, so two notices with one text are the
    // same item to a list and still count as changed.
    EXPECT_EQ(gap.id(), damaged.id());
    EXPECT_NE(gap, damaged);
    EXPECT_NE(gap, (TrayState::Notice{gap.text, Action::settings}));
}

} // namespace halvorin::testing
