/*
 * Tests the game's page-to-page flow through a headless window: Escape, menu button clicks and
 * single timer ticks move world.GameState between MENU, PLAYING, LEVEL_DONE, DESTROYED and
 * LOAD_FAILED. Each test writes its level files into the run folder before open_game, then acts
 * and checks the world, the Continue button's disabled flag and the lines the game logged. Ticks
 * happen only where a test calls start_ticking and then tick(), which fires the headless timer
 * once, so every step between ticks is seen on its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_window_fixture.h"
#include "flow/program_state.h"
#include "sim/tick.h"

namespace {

using Lines = std::vector<std::string>;

// Two actors with the player in slot 1, so that the reset of every live
// slot shows.
const std::vector<std::string> LEVEL_ONE =
    level_lines(1, {{300, 300, 180, 2, 15, 100}, {100, 240, 0, 0, 20, 150}});

class GameStates : public GameWindowTest {
protected:
    // Hands SimulationTick to the platform timer at the game's own period; the tests that tick
    // call this before their first tick().
    void start_ticking() {
        ASSERT_NE(PlatformStartTimer(TICK_PERIOD_MS, tick_resolution_ms, SimulationTick, 0), 0u);
    }
    static void tick() { ASSERT_TRUE(HeadlessFireTimer()); }
};

TEST_F(GameStates, EscapeAtStartLoadsLevelOne) {
    write_level(1, LEVEL_ONE);
    open_game();
    // The click comes before any level is loaded; this field and the two set next are dirtied so
    // that the load on Escape shows it clears them.
    ASSERT_TRUE(HeadlessLeftButtonDown(10, 470));  // the button marks the player's firing anywhere
    dispatch();
    EXPECT_EQ(world.actors[1].fire_request, 1);
    world.actors[0].shot_visible = 1;
    world.move_keys = 5;

    key(VK_ESCAPE);
    EXPECT_EQ(world.GameState, PLAYING);
    EXPECT_EQ(world.level, 1);
    EXPECT_EQ(world.resume_state, PLAYING);
    EXPECT_EQ(world.move_keys, 0);
    ASSERT_EQ(world.player_index, 1);
    EXPECT_EQ(world.last_actor, 1);
    EXPECT_EQ(player().x, 100);
    EXPECT_EQ(player().size, 20u);
    // diag is floor(sqrt(2) * size / 2): size 20 gives floor(14.14) = 14, the bot's size 15 gives
    // floor(10.61) = 10.
    EXPECT_EQ(player().diag, 14);
    EXPECT_EQ(world.actors[0].diag, 10);
    EXPECT_EQ(player().fire_request, 0);
    EXPECT_EQ(world.actors[0].shot_visible, 0);
    EXPECT_EQ(continue_disabled(), 1) << "only a new game enables Continue";
    EXPECT_EQ(log_lines(), (Lines{"debug, where? level=1, x=100, y=240"}));

    // Escape during play goes to the menu; Escape there goes back without
    // loading again.
    player().x = 123;
    key(VK_ESCAPE);
    EXPECT_EQ(world.GameState, MENU);
    key(VK_ESCAPE);
    EXPECT_EQ(world.GameState, PLAYING);
    // x stays 123, so Escape from the menu resumed without loading, and the log line reports the
    // moved position.
    EXPECT_EQ(player().x, 123);
    EXPECT_EQ(log_lines().back(), "debug, where? level=1, x=123, y=240");
}

// A file of the folder the game runs in, as the log names it; what follows
// the file's name (":4: error: ...") is kept as it is.
std::string in_game_folder(const std::string& text) {
    // The text must hold a colon; for "level1.dat: error: ..." name_end is 10, and the folder is
    // joined to "level1.dat" while ": error: ..." is appended unchanged.
    const size_t name_end = text.find(':');
    return (std::filesystem::current_path() / text.substr(0, name_end)).string() + text.substr(name_end);
}

TEST_F(GameStates, AMissingOrBrokenLevelGivesTheLoadFailurePage) {
    const struct {
        const char* name;
        std::vector<std::string> lines;  // empty: no file
        const char* logged;  // each try's log line after the folder, in the data tool's words
    } cases[] = {
        {"missing", {}, "level1.dat: error: cannot open the file"},
        // The player's slot is stored before the file breaks off: far beyond
        // the actor table.
        {"broken after a huge slot number", {"MH103", "am", "500000"},
         "level1.dat:4: error: expected \"np\", found an empty line"},
        {"too many actors", {"MH103", "am", "0", "np", "101", "nw", "0", "pjs"},
         "level1.dat:5: error: np is 101; a level holds at most 101 actors (np at most 100)"},
        {"a Cyrillic line where a keyword belongs", {"MH103", "\xE0\xEC"},  // "ам" in Windows-1251
         "level1.dat:2: error: expected \"am\", found \"ам\""},
    };
    // World, headless platform and level file are all reset per case, so no earlier case's file or
    // state leaks into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        HeadlessReset();
        std::filesystem::remove("level1.dat");
        if (!c.lines.empty()) write_level(1, c.lines);
        open_game();

        key(VK_ESCAPE);
        EXPECT_EQ(world.GameState, LOAD_FAILED);
        EXPECT_EQ(world.level, 0);
        EXPECT_EQ(continue_disabled(), 1);
        compose();
        EXPECT_EQ(pixel(320, 240), 0) << "a black page";

        // The mouse still marks the player's firing; a slot that is no slot
        // is left alone.
        click(320, 240);
        move_to(5, 5);
        key(VK_ESCAPE);
        EXPECT_EQ(world.GameState, MENU);
        key(VK_ESCAPE);
        // From the menu Escape tries level 1 again instead of resuming, which is why the log's
        // last two lines are the same failure.
        EXPECT_EQ(world.GameState, LOAD_FAILED) << "level 1 is tried again";
        const std::string logged = "cannot load the level: " + in_game_folder(c.logged);
        const Lines lines = log_lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{logged, logged}));
    }
}

TEST_F(GameStates, NewGameShowsLevelZeroWithContinueEnabledButIdle) {
    write_lone_player_level(0);
    open_game();
    click_button(6);  // Continue, disabled
    EXPECT_EQ(world.GameState, MENU);

    // Set to something other than PLAYING to show that a new game resets it.
    world.resume_state = DESTROYED;
    click_button(5);
    // A new game lands on the level-0 page, which counts as LEVEL_DONE.
    EXPECT_EQ(world.GameState, LEVEL_DONE);
    EXPECT_EQ(world.level, 0);
    EXPECT_EQ(world.resume_state, PLAYING);
    EXPECT_EQ(continue_disabled(), 0);
    EXPECT_EQ(log_lines(), (Lines{"debug, new level=0, x=100, y=240"}));

    // The level-0 page has no way back to the menu; put the game there to
    // try Continue while level is still 0.
    world.GameState = MENU;
    click_button(6);
    EXPECT_EQ(world.GameState, MENU);
}

TEST_F(GameStates, NewGameWithoutLevelZeroFails) {
    open_game();
    click_button(5);
    EXPECT_EQ(world.GameState, LOAD_FAILED);
    EXPECT_EQ(continue_disabled(), 1);
    EXPECT_EQ(log_lines(), (Lines{"cannot load the level: " + in_game_folder("level0.dat: error: cannot open the file")}));
}

// Escape on the level-0 page loads level 1 with the player's size one
// bigger, up to 25, and its heading.
TEST_F(GameStates, TheNextLevelCarriesSizeAndHeading) {
    write_lone_player_level(0);
    write_level(1, LEVEL_ONE);
    open_game();
    const struct {
        uint32_t size;
        int32_t heading;
        uint32_t carried;
        int32_t diag;
    } cases[] = {{7, 0, 8, 5}, {20, 90, 21, 14}, {24, 359, 25, 17}, {25, 45, 25, 17}, {40, 180, 40, 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Forced back to the menu each round so that button 5 starts a new game again.
        world.GameState = MENU;
        click_button(5);
        ASSERT_EQ(world.GameState, LEVEL_DONE);
        player().size = c.size;
        player().heading = c.heading;
        world.move_keys = 3;

        key(VK_ESCAPE);
        EXPECT_EQ(world.GameState, PLAYING);
        EXPECT_EQ(world.level, 1);
        EXPECT_EQ(world.resume_state, PLAYING);
        EXPECT_EQ(world.move_keys, 0);
        ASSERT_EQ(world.player_index, 1);
        EXPECT_EQ(player().size, c.carried);
        EXPECT_EQ(player().diag, c.diag);
        EXPECT_EQ(player().heading, c.heading);
        EXPECT_EQ(world.actors[0].size, 15u) << "the bots start as the file says";
        EXPECT_EQ(log_lines().back(), "debug, next level=1, x=100, y=240");
    }
}

TEST_F(GameStates, AFailedNextLevelLeavesTheLoadFailurePage) {
    write_lone_player_level(0);
    open_game();
    click_button(5);
    key(VK_ESCAPE);
    EXPECT_EQ(world.GameState, LOAD_FAILED);
    EXPECT_EQ(world.level, 0);
    EXPECT_EQ(continue_disabled(), 1);
    EXPECT_EQ(log_lines(), (Lines{"debug, new level=0, x=100, y=240",
                                  "cannot load the level: " + in_game_folder("level1.dat: error: cannot open the file")}));
}

TEST_F(GameStates, ADestroyedPlayerCanOnlyGoBackToItsPage) {
    write_lone_player_level(0);
    write_level(1, LEVEL_ONE);
    open_game();
    start_ticking();
    click_button(5);
    key(VK_ESCAPE);
    ASSERT_EQ(world.GameState, PLAYING);
    // Below 7 the next tick destroys the player.
    player().size = 6;
    tick();
    EXPECT_EQ(world.GameState, DESTROYED);
    EXPECT_EQ(continue_disabled(), 1);

    key(VK_ESCAPE);
    EXPECT_EQ(world.GameState, MENU);
    click_button(6);
    EXPECT_EQ(world.GameState, MENU) << "nothing to continue";
    key(VK_ESCAPE);
    // The menu returns to the page it was opened from, here DESTROYED.
    EXPECT_EQ(world.GameState, DESTROYED) << "the menu goes back where the game was";
    key(VK_ESCAPE);
    EXPECT_EQ(world.GameState, MENU);
}

// A whole game through all eleven levels, read back from the log.
TEST_F(GameStates, ScriptedSessionLogsEveryStepInOrder) {
    write_lone_player_level(0);
    write_lone_player_level(1, {100, 240, 0, 0, 20, 150});
    // From level 2 on the player starts inside the portal, so a single tick finishes each level.
    for (int32_t n = 2; n <= 10; ++n) write_lone_player_level(n, {620, 240, 0, 0, 20, 150});  // in the portal
    open_game();
    start_ticking();
    // Set before F11 so the logged line carries this pitch.
    surface_pitch = 1344;
    key(VK_F11);

    click_button(5);
    key(VK_ESCAPE);
    ASSERT_EQ(world.GameState, PLAYING);
    tick();
    EXPECT_EQ(world.GameState, PLAYING) << "not in the portal";
    // F7 only moves the player once F3 has switched the cheat mode on; it puts the player at (610,
    // 210), inside the portal.
    key(VK_F7);
    EXPECT_EQ(player().x, 100) << "F7 needs the cheat mode";
    key(VK_F3);
    key(VK_F7);
    EXPECT_EQ(player().x, 610);
    EXPECT_EQ(player().y, 210);
    tick();
    ASSERT_EQ(world.GameState, LEVEL_DONE);
    EXPECT_EQ(world.resume_state, LEVEL_DONE);

    std::vector<uint32_t> sizes;
    for (int32_t n = 2; n <= 10; ++n) {
        key(VK_ESCAPE);
        ASSERT_EQ(world.GameState, PLAYING);
        ASSERT_EQ(world.level, n);
        sizes.push_back(player().size);
        EXPECT_EQ(player().heading, 90) << "level 0's heading all the way";
        // The trip to the menu and back on level 2 is what writes the single "where?" line in the
        // expected log.
        if (n == 2) {
            key(VK_ESCAPE);
            key(VK_ESCAPE);
        }
        tick();
        ASSERT_EQ(world.GameState, LEVEL_DONE);
    }
    // The size grows by one for each level from 22 and holds at 25 once reached.
    EXPECT_EQ(sizes, (std::vector<uint32_t>{22, 23, 24, 25, 25, 25, 25, 25, 25}));

    // Past level 10 the game returns to the menu with level 0 and Continue disabled; the next
    // Escape starts level 1 afresh, taking the size 20 from the file rather than a carried one.
    key(VK_ESCAPE);  // after the last level
    EXPECT_EQ(world.GameState, MENU);
    EXPECT_EQ(world.level, 0);
    EXPECT_EQ(world.resume_state, PLAYING);
    EXPECT_EQ(continue_disabled(), 1);
    key(VK_ESCAPE);  // a fresh start from level 1
    EXPECT_EQ(world.GameState, PLAYING);
    EXPECT_EQ(world.level, 1);
    EXPECT_EQ(player().size, 20u);

    // The whole session's log in order: the F11 line first, then one line for each load, end and
    // resume.
    std::vector<std::string> expected = {
        ":-) in-game mem_pitch=1344",
        "debug, new level=0, x=100, y=240",
        "debug, next level=1, x=100, y=240",
        "debug, end level=1, x=610, y=210",
        "debug, next level=2, x=620, y=240",
        "debug, where? level=2, x=620, y=240",
        "debug, end level=2, x=620, y=240",
    };
    for (int n = 3; n <= 10; ++n) {
        expected.push_back("debug, next level=" + std::to_string(n) + ", x=620, y=240");
        expected.push_back("debug, end level=" + std::to_string(n) + ", x=620, y=240");
    }
    expected.push_back("debug, where? level=1, x=100, y=240");
    EXPECT_EQ(log_lines(), expected);
}

}  // namespace
