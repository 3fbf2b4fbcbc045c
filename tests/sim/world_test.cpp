/*
 * Checks the values reset_world sets and that it clears actor bot memory, the menu grid and the
 * level text written before it.
 */
#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace {

TEST(WorldState, InitialValues) {
    reset_world();
    EXPECT_EQ(world.tick_period_ms, 50);
    EXPECT_EQ(world.player_index, 1);
    EXPECT_EQ(world.last_actor, 2);
    EXPECT_EQ(world.last_wall, 1);
    EXPECT_EQ(world.GameState, MENU);
    EXPECT_EQ(world.last_level, 10);
    EXPECT_EQ(world.button_count, 1);
    EXPECT_DOUBLE_EQ(world.deg_to_rad * 180.0, world.pi);
}

TEST(WorldState, ResetClearsEverything) {
    // Writes far into the arrays, so a reset that cleared only their start would fail.
    world.actors[7].bot_memory[99] = 5;
    world.menu_grid[640 * 479 + 639] = 2;
    world.level_text[0] = 'x';
    world.GameState = PLAYING;
    reset_world();
    EXPECT_EQ(world.actors[7].bot_memory[99], 0);
    EXPECT_EQ(world.menu_grid[640 * 479 + 639], 0);
    EXPECT_EQ(world.level_text[0], '\0');
    EXPECT_EQ(world.GameState, MENU);
}

}  // namespace
