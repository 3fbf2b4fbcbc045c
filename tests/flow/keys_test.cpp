#include <gtest/gtest.h>

#include <climits>

#include "game_window_fixture.h"

namespace {

// In play on level 1: the player in slot 0, a bot in slot 1.
class Keys : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        write_level(1, level_lines(0, {{100, 240, 0, 0, 20, 150}, {300, 300, 0, 0, 15, 100}}));
        open_game();
        key(VK_ESCAPE);
        ASSERT_EQ(world.GameState, PLAYING);
    }
};

TEST_F(Keys, ArrowsTurnByFifteenDegreesAndWrapOnce) {
    const struct {
        int32_t heading;
        uint32_t key;
        int32_t result;
    } cases[] = {
        {0, VK_LEFT, 345},   {345, VK_RIGHT, 0},  {10, VK_LEFT, 355},  {15, VK_LEFT, 0},
        {359, VK_RIGHT, 14}, {344, VK_RIGHT, 359},
        // Headings from a level file outside 0..359 get one correction only
        // where the turn crosses the bound it guards.
        {400, VK_LEFT, 385},  {-20, VK_RIGHT, -5},
        {INT_MIN + 3, VK_LEFT, INT_MIN + 348}, {INT_MAX, VK_RIGHT, INT_MAX - 345},
    };
    for (const auto& c : cases) {
        player().heading = c.heading;
        key(c.key);
        EXPECT_EQ(player().heading, c.result) << c.heading << (c.key == VK_LEFT ? " left" : " right");
    }
    // A held key repeats its key-down, and every one turns.
    player().heading = 0;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(HeadlessKeyDown(VK_LEFT));
    dispatch();
    EXPECT_EQ(player().heading, 315);
}

TEST_F(Keys, MovementKeysSetAndClearTheirBits) {
    const struct {
        uint32_t key;
        int32_t bit;
    } cases[] = {{VK_UP, 1}, {VK_W, 1}, {VK_DOWN, 2}, {VK_S, 2}, {VK_A, 4}, {VK_D, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        world.move_keys = 0;
        key(c.key);
        EXPECT_EQ(world.move_keys, c.bit);
        world.move_keys = 15;
        player().speed = 10;
        key_up(c.key);
        EXPECT_EQ(world.move_keys, 15 & ~c.bit);
        EXPECT_EQ(player().speed, 0u);
    }
    // Releasing any other key changes nothing.
    player().speed = 10;
    key_up(VK_LEFT);
    key_up(VK_F3);
    EXPECT_EQ(player().speed, 10u);
}

// Keys act only where the table of their screen has them.
TEST_F(Keys, KeysOutsidePlayLeaveTheControlsAlone) {
    key(VK_W);
    ASSERT_EQ(world.move_keys, 1);
    key(VK_ESCAPE);
    ASSERT_EQ(world.GameState, MENU);
    player().speed = 10;
    player().heading = 30;
    key_up(VK_W);
    key(VK_A);
    key(VK_LEFT);
    key(VK_F3);
    EXPECT_EQ(world.move_keys, 1);
    EXPECT_EQ(player().speed, 10u);
    EXPECT_EQ(player().heading, 30);
    EXPECT_EQ(world.cheat_mode, 0);
    key(VK_ESCAPE);
    EXPECT_EQ(world.move_keys, 0) << "leaving the menu forgets held keys";
    key(VK_F1);
    EXPECT_EQ(world.GameState, PLAYING) << "F1 is the menu's";
}

TEST_F(Keys, MouseButtonFiresWhileHeld) {
    ASSERT_TRUE(HeadlessLeftButtonDown(320, 240));
    dispatch();
    EXPECT_EQ(player().fire_request, 1);
    ASSERT_TRUE(HeadlessLeftButtonUp(320, 240));
    dispatch();
    EXPECT_EQ(player().fire_request, 0);
}

TEST_F(Keys, CheatKeysActOnlyInCheatMode) {
    Actor& bot = world.actors[1];
    key(VK_F6);
    EXPECT_EQ(bot.size, 15u);
    key(VK_F3);
    EXPECT_EQ(world.cheat_mode, 1);
    key(VK_F6);
    key(VK_F6);
    EXPECT_EQ(bot.size, 13u);
    EXPECT_EQ(bot.diag, 10) << "diag stays as it was";
    EXPECT_EQ(player().size, 20u);

    // A size at 0 stays there for the tick to remove, instead of wrapping
    // round to a giant.
    bot.size = 1;
    key(VK_F6);
    key(VK_F6);
    EXPECT_EQ(bot.size, 0u);

    key(VK_F3);
    EXPECT_EQ(world.cheat_mode, 0);
    key(VK_F7);
    EXPECT_EQ(player().x, 100);
}

TEST_F(Keys, F11LogsTheSurfacePitchAndF12QuitsInAnyState) {
    key(VK_F11);
    surface_pitch = 2048;
    world.GameState = LOAD_FAILED;
    key(VK_F11);
    EXPECT_EQ(log_lines().back(), ":-) in-game mem_pitch=2048");
    EXPECT_EQ(*(log_lines().end() - 2), ":-) in-game mem_pitch=0");

    world.GameState = HELP;
    ASSERT_TRUE(HeadlessKeyDown(VK_F12));
    ASSERT_TRUE(HeadlessKeyDown(VK_ESCAPE));
    int32_t code = -1;
    EXPECT_TRUE(HeadlessDispatchWaiting(&code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(world.GameState, MENU) << "a message waiting before the close is still handled";
}

class HelpScrolling : public GameWindowTest {
protected:
    // lines of help file; the store adds the version line before them and
    // an empty line after the last line end.
    void open_help(int lines) {
        write_help(lines);
        ASSERT_NE(open_window(), nullptr);
        key(VK_F1);
        ASSERT_EQ(world.GameState, HELP);
    }
    static int32_t offset() { return world.help_text.scroll_offset; }
};

TEST_F(HelpScrolling, WheelAndKeysStayWithinTheText) {
    open_help(30);  // 32 lines: the last offset shows lines 12..31
    const int32_t last = (32 - 20) * 16;
    ASSERT_EQ(world.help_text.line_count, 32);
    wheel(-WHEEL_NOTCH);
    EXPECT_EQ(offset(), 10);
    key(VK_DOWN);
    EXPECT_EQ(offset(), 14);
    for (int i = 0; i < 30; ++i) wheel(-WHEEL_NOTCH);
    EXPECT_EQ(offset(), last);
    key(VK_DOWN);
    EXPECT_EQ(offset(), last);
    wheel(0);  // no distance counts as downwards
    EXPECT_EQ(offset(), last);
    key(VK_UP);
    EXPECT_EQ(offset(), last - 4);
    wheel(WHEEL_NOTCH);
    EXPECT_EQ(offset(), last - 14);
    for (int i = 0; i < 30; ++i) wheel(WHEEL_NOTCH);
    EXPECT_EQ(offset(), 0);
    key(VK_UP);
    EXPECT_EQ(offset(), 0);

    // Off the help page neither moves it.
    key(VK_ESCAPE);
    ASSERT_EQ(world.GameState, MENU);
    wheel(-WHEEL_NOTCH);
    key(VK_DOWN);
    EXPECT_EQ(offset(), 0);
}

// A text shorter than the page does not scroll: down goes to the negative
// bound, up back to 0, and the page ignores the offset.
TEST_F(HelpScrolling, AShortTextSwingsBetweenItsBounds) {
    open_help(5);
    const int32_t bound = (7 - 20) * 16;
    const struct {
        bool use_wheel;
        bool down;
        int32_t result;
    } steps[] = {{false, true, bound}, {false, false, 0}, {true, true, bound}, {true, false, 0}};
    for (const auto& s : steps) {
        if (s.use_wheel) {
            wheel(s.down ? -WHEEL_NOTCH : WHEEL_NOTCH);
        } else {
            key(s.down ? VK_DOWN : VK_UP);
        }
        EXPECT_EQ(offset(), s.result);
    }
}

}  // namespace
