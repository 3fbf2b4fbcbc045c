/*
 * Drives SimulationTick on a world set up by the PlayingWorld fixture and checks what one or two
 * ticks leave in the actor table, the state fields and the log. As the cases show, a tick first
 * removes destroyed actors by moving the last record into the freed slot, then moves the player by
 * move_keys and the bots by the scripted plug-in command in slot order, and checks the portal
 * after the moves. Actors are placed with place_actor and world.last_actor is set by hand, so
 * live_xs reads exactly slots 0 to last_actor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/globals.h"
#include "shell/log.h"
#include "sim/log_writer.h"
#include "sim/tick.h"
#include "support/read_lines.h"
#include "support/scripted_bot.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace {

// Every argument is zero; the tests steer the tick only through world fields and the scripted bot
// reply.
void tick() { SimulationTick(0, 0, 0, 0, 0); }

// The x positions of the live actors, slot by slot: every test actor has its
// own x, so this tells which record sits where.
std::vector<int32_t> live_xs() {
    std::vector<int32_t> xs;
    // Inclusive bound: last_actor is the index of the last live slot, not a count.
    for (int32_t i = 0; i <= world.last_actor; ++i) xs.push_back(world.actors[i].x);
    return xs;
}

using TickRemoval = PlayingWorld;

// Size 6 is destroyed and 20 survives: slot 1 takes the record from slot 3 (x 400), last_actor
// drops to 2, and slot 2, now the last, is simply dropped, leaving {100, 400} after one tick.
TEST_F(TickRemoval, NeighbouringDestroyedActorsGoInOneTick) {
    place_actor(0, 100, 100, 0, 0, 20);
    place_actor(1, 200, 100, 0, 0, 6);
    place_actor(2, 300, 100, 0, 0, 6);
    place_actor(3, 400, 100, 0, 0, 20);
    world.last_actor = 3;
    tick();
    EXPECT_EQ(live_xs(), (std::vector<int32_t>{100, 400}));
    EXPECT_EQ(world.player_index, 0);
}

// Slot 1 takes the size-6 record from slot 3, but a moved record is not checked again in the same
// tick, so it survives as {100, 400, 300}; the second tick removes it and moves x 300 into slot 1.
TEST_F(TickRemoval, RecordMovedIntoASlotWaitsForTheNextTick) {
    place_actor(0, 100, 100, 0, 0, 20);
    place_actor(1, 200, 100, 0, 0, 6);
    place_actor(2, 300, 100, 0, 0, 20);
    place_actor(3, 400, 100, 0, 0, 6);
    world.last_actor = 3;
    tick();
    EXPECT_EQ(live_xs(), (std::vector<int32_t>{100, 400, 300}));
    tick();
    EXPECT_EQ(live_xs(), (std::vector<int32_t>{100, 300}));
}

// Slot 0 is destroyed and the player's record moves from slot 2 into it, so player_index follows
// from 2 to 0 and play goes on.
TEST_F(TickRemoval, PlayerInTheLastSlotIsFollowed) {
    place_actor(0, 100, 100, 0, 0, 6);
    place_actor(1, 200, 100, 0, 0, 20);
    place_actor(2, 300, 100, 0, 0, 20);
    world.last_actor = 2;
    world.player_index = 2;
    tick();
    EXPECT_EQ(live_xs(), (std::vector<int32_t>{300, 200}));
    EXPECT_EQ(world.player_index, 0);
    EXPECT_EQ(world.GameState, PLAYING);
}

// Removing the player sets GameState and resume_state to DESTROYED and disables the continue
// button, yet the rest of the tick still runs on whatever record now sits in slot 0.
TEST_F(TickRemoval, DestroyedPlayerEndsPlayButTheTickRunsOn) {
    place_actor(0, 100, 100, 0, 0, 6);             // the player, destroyed
    place_actor(1, 200, 100, 90, 5, 20);           // a bot moving right
    place_actor(2, 300, 300, 0, 0, 20);            // moves into the player's slot
    world.last_actor = 2;
    world.move_keys = 1;
    script_bot_command(BOT_ADVANCE);
    tick();
    EXPECT_EQ(world.GameState, DESTROYED);
    EXPECT_EQ(world.resume_state, DESTROYED);
    EXPECT_EQ(world.buttons[CONTINUE_BUTTON].disabled, 1);
    EXPECT_EQ(world.player_index, 0);
    EXPECT_EQ(world.last_actor, 1);
    // The bot still moved, and the record now in slot 0 was moved by the
    // player's keys for the rest of this tick.
    EXPECT_EQ(world.actors[1].x, 205);
    EXPECT_EQ(world.actors[0].x, 300);
    EXPECT_EQ(world.actors[0].y, 290);
    // Forward at heading 0 takes y from 300 to 290 and sets the forward speed of 10.
    EXPECT_EQ(world.actors[0].speed, 10u);
}

// The cut-off lies between 6 and 7: size 7 keeps the lone player, and last_actor stays 0.
TEST_F(TickRemoval, SizeSevenIsAlive) {
    place_actor(0, 100, 100, 0, 0, 7);
    tick();
    EXPECT_EQ(world.last_actor, 0);
    EXPECT_EQ(world.GameState, PLAYING);
}

using PlayerMovement = PlayingWorld;

// As the rows show, bit 1 moves forward 10 pixels, 2 back 3, 4 left 5 and 8 right 5; opposite bits
// cancel (3, 12 and 15 stand still at the resting speed 7, 13 goes forward, 14 back), and one
// forward or back bit with one side bit moves diagonally at speed 7 or 6.
TEST_F(PlayerMovement, MoveKeysTable) {
    const struct { int32_t keys; int32_t x, y; uint32_t speed; } cases[] = {
        {0, 320, 240, 7},  {1, 320, 230, 10}, {13, 320, 230, 10}, {2, 320, 243, 3},
        {14, 320, 243, 3}, {4, 315, 240, 5},  {7, 315, 240, 5},   {8, 325, 240, 5},
        {11, 325, 240, 5}, {5, 315, 235, 7},  {9, 324, 235, 7},   {6, 315, 244, 6},
        {10, 324, 244, 6}, {3, 320, 240, 7},  {12, 320, 240, 7},  {15, 320, 240, 7},
    };
    for (const auto& c : cases) {
        // Each case re-places the player at (320, 240) heading 0, so no case starts where the
        // previous one ended.
        place_actor(0, 320, 240, 0, 0, 10);
        world.move_keys = c.keys;
        tick();
        const Actor& p = world.actors[0];
        // The diagonal rows fit flooring the new position: forward-right 7 pixels at 45 degrees
        // lands at 324.95 and 235.05, giving (324, 235), while forward-left lands at 315.05,
        // giving 315.
        EXPECT_EQ(p.x, c.x) << "move_keys " << c.keys;
        EXPECT_EQ(p.y, c.y) << "move_keys " << c.keys;
        EXPECT_EQ(p.speed, c.speed) << "move_keys " << c.keys;
        // The view line points 60 pixels along the heading, here straight up, whatever direction
        // the keys moved the player.
        EXPECT_EQ(p.view_dx, 0) << "move_keys " << c.keys;
        EXPECT_EQ(p.view_dy, -60) << "move_keys " << c.keys;
    }
}

// 395 degrees has the sine and cosine of 35: 7 pixels give 320 + 4.01 and 240 - 5.73, floored to
// (324, 234).
TEST_F(PlayerMovement, OffsetIsAddedToTheHeadingUnreduced) {
    place_actor(0, 320, 240, 350, 0, 10);
    world.move_keys = 9;  // forward and right: 350 + 45 = 395 degrees
    tick();
    EXPECT_EQ(world.actors[0].x, 324);
    EXPECT_EQ(world.actors[0].y, 234);
}

// The bots here wander out of the player's sight, and the plug-in tells
// them to advance: they keep the speed of 5 they start with.
class BotMovement : public PlayingWorld {
protected:
    void SetUp() override {
        PlayingWorld::SetUp();
        script_bot_command(BOT_ADVANCE);
    }
};

// The player stays out of the way at (100, 400); the bot at heading 0 and speed 5 moves from y 240
// to 235.
TEST_F(BotMovement, BotsMoveAlongTheirHeadingWithALongerLine) {
    place_actor(0, 100, 400, 0, 0, 10);
    place_actor(1, 320, 240, 0, 5, 10);
    world.last_actor = 1;
    tick();
    const Actor& bot = world.actors[1];
    EXPECT_EQ(bot.x, 320);
    EXPECT_EQ(bot.y, 235);
    EXPECT_EQ(bot.view_dx, 0);
    EXPECT_EQ(bot.view_dy, -62);  // speed / 2 + 60
}

TEST_F(BotMovement, HeadingLineIsCutAtTheBorder) {
    script_bot_command(0);  // both bots stand
    place_actor(0, 100, 400, 0, 0, 10);
    place_actor(1, 630, 240, 90, 0, 8);
    place_actor(2, 320, 20, 0, 0, 10);
    world.last_actor = 2;
    tick();
    // The lines stop at the screen: the bot at x 630 heading right reaches x 639 after 9 pixels,
    // and the bot at y 20 heading up reaches y 0 after 20.
    EXPECT_EQ(world.actors[1].view_dx, 9);
    EXPECT_EQ(world.actors[1].view_dy, 0);
    EXPECT_EQ(world.actors[2].view_dx, 0);
    EXPECT_EQ(world.actors[2].view_dy, -20);
}

// With size 10 each square reaches 10 pixels either side, so x 105 against 121 would overlap (115
// past 111) while against 126 it does not (115 below 116).
TEST_F(BotMovement, LaterSlotsMeetEarlierSlotsWhereTheyMovedTo) {
    place_actor(0, 100, 400, 0, 0, 10);
    place_actor(1, 121, 240, 90, 5, 10);  // moves away first
    place_actor(2, 100, 240, 90, 5, 10);  // would touch 121 but not 126
    world.last_actor = 2;
    tick();
    EXPECT_EQ(world.actors[1].x, 126);
    EXPECT_EQ(world.actors[2].x, 105);
    EXPECT_EQ(world.actors[2].blocked, 0);
}

using Blocking = PlayingWorld;

// blocked is a bit set: 1 for a wall, 2 for an actor, 4 for the border, and a refused move leaves
// x where it was. The moved square at 110 spans 100 to 120, meeting the wall at 115 to 125 and the
// actor square 119 to 139; the border case would end at x 5, inside the size-10 margin.
TEST_F(Blocking, WallActorAndBorder) {
    struct Case {
        const char* what;
        int32_t x, y, heading;
        bool wall;
        bool bot;
        int32_t blocked;
    };
    const Case cases[] = {
        {"free", 100, 240, 90, false, false, 0},
        {"wall ahead", 100, 240, 90, true, false, 1},
        {"actor ahead", 100, 240, 90, false, true, 2},
        {"wall and actor", 100, 240, 90, true, true, 3},
        {"border", 15, 240, 270, false, false, 4},
    };
    for (const auto& c : cases) {
        // Starts each case from a fresh fixture world so walls and actors of the previous case do
        // not carry over.
        SetUp();
        place_actor(0, c.x, c.y, c.heading, 0, 10);
        world.move_keys = 1;  // 10 pixels ahead
        if (c.wall) {
            world.walls[0] = Rect{115, 200, 125, 280};
            world.last_wall = 0;
        }
        if (c.bot) {
            place_actor(1, 129, 240, 0, 0, 10);
            world.last_actor = 1;
        }
        tick();
        const Actor& p = world.actors[0];
        EXPECT_EQ(p.blocked, c.blocked) << c.what;
        EXPECT_EQ(p.x, c.blocked == 0 ? c.x + 10 : c.x) << c.what;
    }
}

TEST_F(Blocking, TouchingSquaresDoNotOverlap) {
    place_actor(0, 100, 240, 90, 0, 10);
    place_actor(1, 130, 240, 0, 0, 10);  // after the move: (100,120) and (120,140)
    world.last_actor = 1;
    world.move_keys = 1;
    tick();
    EXPECT_EQ(world.actors[0].x, 110);
    EXPECT_EQ(world.actors[0].blocked, 0);
}

// The second move is refused only by the actor, yet blocked becomes 1 | 2 = 3, keeping the wall
// bit; the third tick moves freely and resets blocked to 0.
TEST_F(Blocking, RefusedMovesAddToEarlierBitsAndAMoveClearsThem) {
    place_actor(0, 100, 240, 90, 0, 10);
    world.move_keys = 1;
    world.walls[0] = Rect{115, 200, 125, 280};
    world.last_wall = 0;
    tick();
    EXPECT_EQ(world.actors[0].blocked, 1);

    world.last_wall = -1;  // the wall is gone, but an actor stands there
    place_actor(1, 129, 240, 0, 0, 10);
    world.last_actor = 1;
    tick();
    EXPECT_EQ(world.actors[0].blocked, 3);

    world.last_actor = 0;
    tick();
    EXPECT_EQ(world.actors[0].blocked, 0);
    EXPECT_EQ(world.actors[0].x, 110);
}

TEST_F(Blocking, CentreInsideAWallStopsWithoutABit) {
    place_actor(0, 300, 240, 90, 0, 10);
    world.walls[0] = Rect{250, 150, 400, 350};  // swallows the whole body
    world.last_wall = 0;
    world.move_keys = 1;
    tick();
    EXPECT_EQ(world.actors[0].x, 300);
    // Unlike the wall-ahead case, the refused move sets no bit.
    EXPECT_EQ(world.actors[0].blocked, 0);
}

TEST_F(Blocking, BorderMarginsAreStrict) {
    // size 10: x must end strictly between 10 and 629.
    place_actor(0, 619, 240, 90, 0, 10);
    world.move_keys = 1;
    tick();
    // 619 + 10 = 629 is not below 629, so the move is refused with the border bit; 618 + 10 = 628
    // passes.
    EXPECT_EQ(world.actors[0].x, 619);
    EXPECT_EQ(world.actors[0].blocked, 4);
    world.actors[0].x = 618;
    tick();
    EXPECT_EQ(world.actors[0].x, 628);
    EXPECT_EQ(world.actors[0].blocked, 0);
}

// Puts the player alone at (320, 240) inside the portal spanning 300 to 340 and 200 to 280, on
// level 3 with no keys held, so a tick completes the level unless a test adds a bot or moves the
// player out.
class LevelCompletion : public PlayingWorld {
protected:
    void SetUp() override {
        PlayingWorld::SetUp();
        world.portal = Rect{300, 200, 340, 280};
        world.level = 3;
        place_actor(0, 320, 240, 0, 0, 10);
        world.move_keys = 0;
    }
    TempDir dir;
};

TEST_F(LevelCompletion, PlayerAloneInThePortalCompletesAndLogs) {
    LogFile log;
    game_log = &log;
    // The left key moves the player to x 315 before the portal check, and the log line reports
    // that new position; completing also clears move_keys.
    world.move_keys = 4;
    tick();
    // Clears the global before log goes out of scope, so no later tick writes through a dangling
    // pointer.
    game_log = nullptr;
    EXPECT_EQ(world.GameState, LEVEL_DONE);
    EXPECT_EQ(world.resume_state, LEVEL_DONE);
    EXPECT_EQ(world.move_keys, 0);
    const auto lines = read_lines("Log.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "debug, end level=3, x=315, y=240");
}

TEST_F(LevelCompletion, ALivingBotKeepsTheLevelOpen) {
    place_actor(1, 100, 100, 0, 0, 10);
    world.last_actor = 1;
    tick();
    EXPECT_EQ(world.GameState, PLAYING);
}

// Removal comes before the completion check: the size-6 bot goes, last_actor drops to 0 and the
// level completes in that same tick.
TEST_F(LevelCompletion, CompletesInTheTickThatRemovesTheLastBot) {
    place_actor(1, 100, 100, 0, 0, 6);
    world.last_actor = 1;
    tick();
    EXPECT_EQ(world.last_actor, 0);
    EXPECT_EQ(world.GameState, LEVEL_DONE);
}

// Both portal bounds are inclusive: the corner (340, 280) still counts.
TEST_F(LevelCompletion, PortalEdgesAreInside) {
    world.actors[0].x = 340;
    world.actors[0].y = 280;
    tick();
    EXPECT_EQ(world.GameState, LEVEL_DONE);
}

// One pixel past the right bound.
TEST_F(LevelCompletion, OutsideThePortalNothingHappens) {
    world.actors[0].x = 341;
    tick();
    EXPECT_EQ(world.GameState, PLAYING);
}

// reset_world leaves GameState at MENU, and TearDown resets again so states set here do not reach
// later tests.
class TickStates : public ::testing::Test {
protected:
    void SetUp() override { reset_world(); }
    void TearDown() override { reset_world(); }
};

// Each menu tick sets menu_step_pending and counts 1 to 50; the 51st tick wraps the counter back
// to 0.
TEST_F(TickStates, MenuAsksForAnAnimationStepAndCountsToFifty) {
    for (int i = 1; i <= 50; ++i) {
        world.menu_step_pending = 0;
        tick();
        EXPECT_EQ(world.menu_step_pending, 1);
        EXPECT_EQ(world.menu_anim_counter, i);
    }
    tick();
    EXPECT_EQ(world.menu_anim_counter, 0);
}

TEST_F(TickStates, OtherStatesLeaveTheWorldAlone) {
    // Includes values that name no state (5, -1, 99); in each, a tick moves no actor, removes none
    // even at size 5, and leaves the menu fields at zero.
    for (int32_t state : {DESTROYED, LEVEL_DONE, HELP, LOAD_FAILED, 5, -1, 99}) {
        reset_world();
        world.GameState = state;
        world.player_index = 0;
        world.last_actor = 1;
        place_actor(0, 100, 100, 90, 0, 5);
        place_actor(1, 200, 200, 90, 5, 20);
        world.move_keys = 1;
        tick();
        EXPECT_EQ(world.GameState, state);
        EXPECT_EQ(world.last_actor, 1) << state;
        EXPECT_EQ(world.actors[0].x, 100) << state;
        EXPECT_EQ(world.actors[1].x, 200) << state;
        EXPECT_EQ(world.menu_step_pending, 0) << state;
        EXPECT_EQ(world.menu_anim_counter, 0) << state;
    }
}

}  // namespace
