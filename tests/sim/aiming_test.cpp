/*
 * Tests how one simulation tick steers bots. A bot whose box does not reach the player is handed
 * to the plug-in's bot_move, and the tick then carries out the command bits it returns. A bot that
 * sees the player turns towards it, fires once lined up and is never handed to the plug-in. Each
 * case resets the world with SetUp, places actors and presets the plug-in's answer with
 * script_bot_command. It then runs ticks and compares headings, positions, triggers and the
 * recorded bot_move calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/tick.h"
#include "support/scripted_bot.h"
#include "support/world_fixture.h"

namespace {

// Every test advances the world only through this call, with all five arguments zero.
void tick() { SimulationTick(0, 0, 0, 0, 0); }

// The player stands still in slot 0; bots are added from slot 1.
class Aiming : public PlayingWorld {
protected:
    // Places a bot of size 10 and raises last_actor when needed, since the tick only visits slots
    // 0 to last_actor; the default range of 150 decides whether the bot can see the player.
    Actor& bot(int32_t slot, int32_t x, int32_t y, int32_t heading, uint32_t speed = 0,
               int32_t range = 150) {
        Actor& a = place_actor(slot, x, y, heading, speed, 10, range);
        if (slot > world.last_actor) world.last_actor = slot;
        return a;
    }
};

// From heading 90 at (320, 240), bit 1 turns left by 15, bit 2 turns right by 15 and bit 4
// advances at speed 5; without bit 4 the speed drops to 0. Command 5 gives heading 75, x = 320 + 5
// sin 75 = 324.8 and y = 240 - 5 cos 75 = 238.7, both truncated. Headings wrap, so 5 - 15 = -10
// becomes 350.
TEST_F(Aiming, WanderingBotCarriesOutThePluginsCommand) {
    const struct {
        int32_t command;
        int32_t heading_before;
        int32_t heading, x, y;
        uint32_t speed;
    } cases[] = {
        {0, 90, 90, 320, 240, 0},     // stops, keeps its heading
        {3, 90, 90, 320, 240, 0},     // both turns cancel out
        {4, 90, 90, 325, 240, 5},     // advances
        {5, 90, 75, 324, 238, 5},     // turns left and advances the same tick
        {6, 90, 105, 324, 241, 5},    // turns right and advances
        {8, 90, 90, 320, 240, 0},     // higher bits are ignored
        {12, 90, 90, 325, 240, 5},
        {-1, 90, 90, 325, 240, 5},    // every bit: no turn, advance
        {1, 5, 350, 320, 240, 0},     // wraps into 0..359
        {1, 0, 345, 320, 240, 0},
        {2, 350, 5, 320, 240, 0},
        {2, 359, 14, 320, 240, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        // The player at (50, 50) is far outside the bot's box, so the plug-in decides every case.
        place_actor(0, 50, 50);
        Actor& b = bot(1, 320, 240, c.heading_before, 5);
        script_bot_command(c.command);
        tick();
        EXPECT_EQ(b.heading, c.heading) << "command " << c.command;
        EXPECT_EQ(b.speed, c.speed) << "command " << c.command;
        EXPECT_EQ(b.x, c.x) << "command " << c.command;
        EXPECT_EQ(b.y, c.y) << "command " << c.command;
    }
}

// With the player in slot 1, the plug-in is called once per bot, in slot order. It gets the bot's
// position, heading and size, the wall count and world.walls itself, and its command is zeroed on
// entry. The tick clears a wandering bot's trigger but leaves the player's trigger and heading
// alone.
TEST_F(Aiming, PluginGetsEachWanderingBotButNeverThePlayer) {
    world.player_index = 1;
    place_actor(1, 320, 240, 33, 0, 12);
    world.actors[1].fire_request = 1;
    Actor& first = bot(0, 40, 30, 10, 5, 20);
    set_actor_size(first, 11);
    Actor& second = bot(2, 600, 450, 200, 0, 20);
    set_actor_size(second, 25);
    second.fire_request = 1;
    world.walls[0] = Rect{1, 2, 3, 4};
    world.walls[1] = Rect{5, 6, 7, 8};
    world.walls[2] = Rect{9, 10, 11, 12};
    world.last_wall = 2;
    script_bot_command(7);  // the game presets the command anew for every call
    tick();

    const auto& calls = bot_move_calls();
    ASSERT_EQ(calls.size(), 2u);
    const struct {
        int32_t slot, x, y, heading;
        uint32_t size;
    } expected[] = {{0, 40, 30, 10, 11}, {2, 600, 450, 200, 25}};
    for (size_t i = 0; i < 2; ++i) {
        const BotMoveCall& call = calls[i];
        EXPECT_EQ(slot_of_call(call), expected[i].slot);
        EXPECT_EQ(call.x, expected[i].x);
        EXPECT_EQ(call.y, expected[i].y);
        EXPECT_EQ(call.heading, expected[i].heading);
        EXPECT_EQ(call.size, expected[i].size);
        EXPECT_EQ(call.last_wall, 2);
        EXPECT_EQ(static_cast<const void*>(call.walls), static_cast<const void*>(world.walls));
        EXPECT_EQ(call.walls[2].left, 9);
        EXPECT_EQ(call.walls[2].bottom, 12);
        EXPECT_EQ(call.command_on_entry, 0);
    }
    EXPECT_EQ(second.fire_request, 0) << "a wandering bot never fires";
    const Actor& player = world.actors[1];
    EXPECT_EQ(player.fire_request, 1) << "the player's trigger is the player's";
    EXPECT_EQ(player.heading, 33);
}

// Headings and triggers of a bot over successive ticks, the player still.
struct AimCase {
    const char* what;
    int32_t heading;
    int32_t player_x, player_y;  // the bot stands at (300, 300)
    std::vector<int32_t> headings;
    std::vector<int32_t> triggers;
};

// From 83 towards 90 the heading goes 88, 89, 90. The trigger is set only in a tick that starts
// already lined up. A heading of 360 counts as lined up with straight up. The plug-in is never
// called, and the player's heading stays 0.
TEST_F(Aiming, BotTurnsTowardsThePlayerAndFiresWhenLinedUp) {
    const AimCase cases[] = {
        {"delta 7, then 2 and 1, then lined up", 83, 400, 300, {88, 89, 90, 90}, {0, 0, 0, 1}},
        {"delta 200 is a left turn", 70, 200, 300, {65, 60}, {0, 0}},
        {"358 + 5 = 363 becomes 3", 358, 400, 300, {3, 8}, {0, 0}},
        {"a heading of 360 stands and is lined up", 359, 300, 200, {360, 360}, {0, 1}},
        {"lined up at once", 270, 200, 300, {270}, {1}},
    };
    for (const auto& c : cases) {
        SetUp();
        place_actor(0, c.player_x, c.player_y);
        Actor& b = bot(1, 300, 300, c.heading);
        std::vector<int32_t> headings;
        std::vector<int32_t> triggers;
        for (size_t i = 0; i < c.headings.size(); ++i) {
            tick();
            headings.push_back(b.heading);
            triggers.push_back(b.fire_request);
        }
        EXPECT_EQ(headings, c.headings) << c.what;
        EXPECT_EQ(triggers, c.triggers) << c.what;
        EXPECT_TRUE(bot_move_calls().empty()) << c.what;
        EXPECT_EQ(world.actors[0].heading, 0) << "the player never aims: " << c.what;
    }
}

// The bot is lined up in the second tick, but its request is served in the third: only then is its
// shot visible and the player's size drops from 10 to 9.
TEST_F(Aiming, LinedUpBotShootsThePlayerInTheNextTick) {
    place_actor(0, 300, 200);
    const Actor& b = bot(1, 300, 300, 359);
    tick();  // turns to 360
    tick();  // lined up: asks to fire
    EXPECT_EQ(b.shot_visible, 0);
    EXPECT_EQ(world.actors[0].size, 10u);
    tick();
    EXPECT_EQ(b.shot_visible, 1);
    EXPECT_EQ(world.actors[0].size, 9u);
}

// A bot at (300, 240) with range 100 aims when both |dx| and |dy| stay below 100 + size / 2. Size
// 10 reaches 104, size 30 reaches 114 on both axes at once, and size 31 halves to 15 just like 30.
TEST_F(Aiming, BiggerPlayerIsSeenFromFurtherAway) {
    const struct {
        int32_t player_size, dx, dy;
        bool aims;
    } cases[] = {
        {10, 104, 0, true},   {10, 105, 0, false}, {10, 0, -104, true}, {10, 0, 105, false},
        {20, 109, 0, true},   {20, 110, 0, false}, {30, 110, 0, true},  {30, -114, 114, true},
        {30, -115, 0, false}, {31, 115, 0, false},  // integer halving: 31 reaches as far as 30
    };
    for (const auto& c : cases) {
        SetUp();
        Actor& player = place_actor(0, 300 + c.dx, 240 + c.dy);
        set_actor_size(player, c.player_size);
        const Actor& b = bot(1, 300, 240, 45, 0, 100);
        // Only this tick's plug-in calls are counted; one call means the bot wandered instead of
        // aiming.
        const size_t calls_before = bot_move_calls().size();
        tick();
        const std::string what = "size " + std::to_string(c.player_size) + " at (" +
                                 std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")";
        EXPECT_EQ(bot_move_calls().size() - calls_before, c.aims ? 0u : 1u) << what;
        EXPECT_EQ(b.heading != 45, c.aims) << what;
    }
}

// Turning from 83 to 88, the bot still moves at speed 5: x = 300 + 5 sin 88 = 304.99 and y = 300 -
// 5 cos 88 = 299.83, both truncated. The filled bytes show that aiming leaves bot_memory
// untouched.
TEST_F(Aiming, AimingBotKeepsItsSpeedAndMemory) {
    place_actor(0, 400, 300);
    Actor& b = bot(1, 300, 300, 83, 5);
    std::memset(b.bot_memory, 0xA5, sizeof b.bot_memory);
    tick();
    EXPECT_EQ(b.heading, 88);
    EXPECT_EQ(b.speed, 5u);
    EXPECT_EQ(b.x, 304);  // advanced along the new heading
    EXPECT_EQ(b.y, 299);
    for (uint8_t byte : b.bot_memory) ASSERT_EQ(byte, 0xA5);
}

// The bot is lined up at once and fires in the first tick. Once the player is moved to x = 20, dx
// = 280 is beyond the box, so the plug-in's command 4 sets speed 5 and the trigger is cleared.
TEST_F(Aiming, LeavingTheBoxStopsTheTriggerAndHandsOverToThePlugin) {
    Actor& player = place_actor(0, 200, 300);
    const Actor& b = bot(1, 300, 300, 270);
    tick();
    ASSERT_EQ(b.fire_request, 1);
    player.x = 20;  // out of reach
    script_bot_command(4);
    tick();
    EXPECT_EQ(b.fire_request, 0);
    EXPECT_EQ(bot_move_calls().size(), 1u);
    EXPECT_EQ(b.speed, 5u);
}

}  // namespace
