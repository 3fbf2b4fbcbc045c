/*
 * Tests the shot phase through RunShotPhase, and the removal of small actors through two whole
 * ticks. A firing actor's shot runs from its centre along its heading for its range. The shot is
 * cut at the arena border, at the nearest wall side and at the nearest other outline, and the
 * actor whose outline ends it loses a size point. The trigger is served only when fire_request is
 * 1 and the cooldown is 0. Serving it restarts the cooldown at 6 and makes the shot visible for
 * that phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/shots.h"
#include "sim/tick.h"
#include "support/world_fixture.h"

namespace {

// cos 90 degrees is not exactly 0 in doubles: a shot of 300 pixels or more
// to the right from y = 240 ends at y = 239.99999999999997, truncated to 239.
// The player sits in slot 0 (PlayingWorld); shooters are told to fire and the
// shot phase runs on its own, so nothing turns or moves in between.
class Shots : public PlayingWorld {
protected:
    // Places a size-10 actor at speed 0 with its trigger held, raising last_actor so the phase
    // visits its slot.
    Actor& shooter(int32_t slot, int32_t x, int32_t y, int32_t heading, int32_t range) {
        Actor& a = place_actor(slot, x, y, heading, 0, 10, range);
        a.fire_request = 1;
        if (slot > world.last_actor) world.last_actor = slot;
        return a;
    }
    // Places a still actor with no trigger held, raising last_actor likewise.
    Actor& target(int32_t slot, int32_t x, int32_t y, int32_t size = 10) {
        Actor& a = place_actor(slot, x, y, 0, 0, size);
        if (slot > world.last_actor) world.last_actor = slot;
        return a;
    }
    // Appends the wall after the current last wall.
    void add_wall(Rect wall) { world.walls[++world.last_wall] = wall; }
};

// The cooldown counts 6 down to 0 and the trigger is served again in the next phase, so a held
// trigger gives one visible shot every seven phases.
TEST_F(Shots, HeldTriggerFiresOneTickInSeven) {
    Actor& a = shooter(0, 320, 240, 90, 100);
    std::vector<int32_t> cooldowns;
    std::vector<int32_t> visible;
    for (int i = 0; i < 15; ++i) {
        RunShotPhase();
        cooldowns.push_back(a.fire_cooldown);
        visible.push_back(a.shot_visible);
    }
    EXPECT_EQ(cooldowns, (std::vector<int32_t>{6, 5, 4, 3, 2, 1, 0, 6, 5, 4, 3, 2, 1, 0, 6}));
    EXPECT_EQ(visible, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
}

// Any fire_request other than 1 leaves the cooldown at 0. Once started, the cooldown keeps
// counting (6, then 5) after the trigger is released.
TEST_F(Shots, CooldownRunsOnWithoutTheTriggerAndOnlyOneFires) {
    Actor& a = shooter(0, 320, 240, 90, 100);
    a.fire_request = 2;  // anything but 1 holds fire
    RunShotPhase();
    EXPECT_EQ(a.fire_cooldown, 0);
    EXPECT_EQ(a.shot_visible, 0);

    a.fire_request = 1;
    RunShotPhase();
    a.fire_request = 0;
    RunShotPhase();
    EXPECT_EQ(a.fire_cooldown, 5);
    EXPECT_EQ(a.shot_visible, 0);
}

// At heading 45 with range 1000 from (320, 240), the end (1027, -467) is cut at y = 0 first, at x
// = 320 + 240 = 560, which is already inside the right border.
TEST_F(Shots, BorderCutsOnlyShotsThatLeaveTheArena) {
    const struct {
        int32_t heading, range;
        int32_t end_x, end_y;
    } cases[] = {
        {90, 100, 420, 240},   // inside: full length
        {180, 100, 320, 340},
        {90, 400, 639, 240},   // leaves on the right
        {270, 500, 0, 240},    // on the left
        {0, 300, 320, 0},      // at the top
        {45, 1000, 560, 0},    // right and above: cut at the top, which comes first
    };
    for (const auto& c : cases) {
        SetUp();
        Actor& a = shooter(0, 320, 240, c.heading, c.range);
        RunShotPhase();
        EXPECT_EQ(a.shot_x, c.end_x) << "heading " << c.heading << " range " << c.range;
        EXPECT_EQ(a.shot_y, c.end_y) << "heading " << c.heading << " range " << c.range;
        EXPECT_EQ(a.shot_visible, 1);
        EXPECT_EQ(a.size, 10u) << "an actor never hits itself";
    }
}

// A shooter left of the arena has its trigger cleared, with no visible shot and no cooldown. Its
// ray is still traced, and the target loses a point.
TEST_F(Shots, ShooterOutsideTheArenaIsCalledOffButItsRayStillHits) {
    Actor& a = shooter(0, -20, 240, 90, 100);
    Actor& t = target(1, 50, 240);
    RunShotPhase();
    EXPECT_EQ(a.fire_request, 0);
    EXPECT_EQ(a.fire_cooldown, 0);
    EXPECT_EQ(a.shot_visible, 0);
    EXPECT_EQ(a.shot_x, 40);  // on the target's outline, uncut by the border
    EXPECT_EQ(a.shot_y, 240);
    EXPECT_EQ(t.size, 9u);
}

// Whatever the wall order, the shot ends at the nearest side. Heading 135 from (100, 100) with
// range 200 ends at (241, 241) and is cut by the top side y = 180 at x = 180.
TEST_F(Shots, NearestWallSideEndsTheShotWhateverTheWallOrder) {
    const struct {
        const char* what;
        int32_t x, y, heading, range;
        std::vector<Rect> walls;
        int32_t end_x, end_y;
    } cases[] = {
        {"near wall listed last", 100, 240, 90, 400,
         {{300, 200, 310, 280}, {200, 200, 210, 280}}, 200, 240},
        {"near wall listed first", 100, 240, 90, 400,
         {{200, 200, 210, 280}, {300, 200, 310, 280}}, 200, 240},
        {"crossing beside the wall", 100, 240, 90, 400, {{200, 250, 210, 280}}, 500, 239},
        {"diagonal onto a top side", 100, 100, 135, 200, {{150, 180, 300, 190}}, 180, 180},
        // E = (126, 200): the cut at y = 130 is 300 - 52.2, truncated toward zero.
        {"cut truncated toward zero", 300, 100, 240, 200, {{100, 130, 300, 160}}, 248, 130},
        // The left side is cut first, at (150, 186); the right side is then
        // cut against that shorter shot: 100 + 80.27 truncated.
        {"second side cut from the shortened shot", 300, 100, 240, 200,
         {{150, 50, 160, 300}}, 160, 180},
    };
    for (const auto& c : cases) {
        SetUp();
        Actor& a = shooter(0, c.x, c.y, c.heading, c.range);
        for (const Rect& w : c.walls) add_wall(w);
        RunShotPhase();
        EXPECT_EQ(a.shot_x, c.end_x) << c.what;
        EXPECT_EQ(a.shot_y, c.end_y) << c.what;
    }
}

// Without the wall the shot ends on the target's outline at 250 - 10 and takes the size from 10 to
// 9, so diag drops from 7 to floor(6.36) = 6. With the wall the shot stops at x = 200 and the
// target is untouched.
TEST_F(Shots, WallShieldsTheTarget) {
    for (const bool wall : {false, true}) {
        SetUp();
        Actor& a = shooter(0, 100, 240, 90, 300);
        Actor& t = target(1, 250, 240);
        if (wall) add_wall(Rect{200, 200, 210, 280});
        RunShotPhase();
        EXPECT_EQ(a.shot_x, wall ? 200 : 240) << "wall " << wall;
        EXPECT_EQ(a.shot_y, wall ? 240 : 239) << "wall " << wall;
        EXPECT_EQ(t.size, wall ? 10u : 9u) << "wall " << wall;
        EXPECT_EQ(t.diag, wall ? 7 : 6) << "wall " << wall;
    }
}

// Only the target at x = 200 is hit, with the shot ending on its outline at 190, whatever the slot
// order and whoever shoots.
TEST_F(Shots, OnlyTheNearestActorOnTheLineOfFireIsHit) {
    const struct {
        const char* what;
        int32_t shooter_slot, near_slot, far_slot;
    } cases[] = {
        {"player shoots, near bot first", 0, 1, 2},
        {"player shoots, near bot last", 0, 2, 1},
        {"bot shoots bots", 1, 2, 3},
        {"bot shoots bots, near last", 1, 3, 2},
        {"bot shoots a bot in front of the player", 2, 1, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        world.last_actor = 3;
        // All four slots are first parked at x = 600 on different rows off the line of fire; the
        // shooter and the two targets then overwrite three of them.
        for (int32_t slot = 0; slot <= 3; ++slot) target(slot, 600, 40 + 40 * slot);
        const Actor& a = shooter(c.shooter_slot, 100, 240, 90, 400);
        const Actor& near = target(c.near_slot, 200, 240);
        const Actor& far = target(c.far_slot, 300, 240);
        RunShotPhase();
        EXPECT_EQ(near.size, 9u) << c.what;
        EXPECT_EQ(far.size, 10u) << c.what;
        EXPECT_EQ(a.shot_x, 190) << c.what;
        EXPECT_EQ(a.shot_y, 239) << c.what;
        for (int32_t slot = 0; slot <= 3; ++slot) {
            if (slot != c.near_slot) {
                EXPECT_EQ(world.actors[slot].size, 10u) << c.what << " slot " << slot;
            }
        }
    }
}

// In cheat mode the bot's shot still stops on the player's outline but takes no point. The
// player's own shot, with range 200 from x = 200, still reaches the victim's outline at 290.
TEST_F(Shots, CheatModeSparesOnlyThePlayer) {
    for (const int32_t cheat : {0, 1}) {
        SetUp();
        world.cheat_mode = cheat;
        const Actor& player = target(0, 200, 240);
        const Actor& bot = shooter(1, 100, 240, 90, 300);
        Actor& player_gun = world.actors[0];
        player_gun.heading = 90;
        player_gun.range = 200;
        player_gun.fire_request = 1;
        const Actor& victim = target(2, 300, 240);
        RunShotPhase();
        EXPECT_EQ(player.size, cheat ? 10u : 9u) << "cheat " << cheat;
        EXPECT_EQ(bot.shot_x, 190) << "the shot still ends on the player's outline";
        EXPECT_EQ(victim.size, 9u) << "the player's own shots still hurt, cheat " << cheat;
    }
}

// The shooter's centre lies on the wall's top side, so the cut leaves a shot of zero length and
// the target above is not reached.
TEST_F(Shots, ShooterOnAWallSideLineGetsAZeroLengthShot) {
    const Actor& a = shooter(0, 300, 200, 0, 100);  // on the top side, shooting up
    const Actor& t = target(1, 300, 150);
    add_wall(Rect{250, 200, 350, 260});
    RunShotPhase();
    EXPECT_EQ(a.shot_x, 300);
    EXPECT_EQ(a.shot_y, 200);
    EXPECT_EQ(t.size, 10u);
}

// The player is served first and takes the bot from 7 to 6; once below 7 the bot takes no further
// point from the shooter behind it. diag for 6 is floor(4.24) = 4.
TEST_F(Shots, DestroyedActorTakesNoMoreAndStillShoots) {
    // The player and a bot at size 7 shoot each other; another bot shoots the
    // same bot from behind after the player has.
    Actor& player = shooter(0, 100, 240, 90, 300);
    Actor& bot = shooter(1, 200, 240, 270, 300);
    set_actor_size(bot, 7);
    shooter(2, 300, 240, 270, 300);
    RunShotPhase();
    EXPECT_EQ(bot.size, 6u);
    EXPECT_EQ(bot.diag, 4);
    EXPECT_EQ(player.size, 9u) << "a bot at 6 fires until it is removed";
}

// With no movement keys, the first tick takes the bot to 6 but leaves it in slot 2. The next tick
// removes it, so last_actor drops to 1 while slot 1 keeps its actor.
TEST_F(Shots, TargetDroppingBelowSevenIsGoneNextTick) {
    shooter(0, 100, 240, 90, 300);
    target(1, 400, 100);
    Actor& bot = target(2, 200, 240, 7);
    bot.range = 50;  // the player is beyond its aiming box
    world.move_keys = 0;
    SimulationTick(0, 0, 0, 0, 0);
    EXPECT_EQ(world.last_actor, 2);
    EXPECT_EQ(world.actors[2].size, 6u);
    EXPECT_EQ(world.actors[2].diag, 4);
    SimulationTick(0, 0, 0, 0, 0);
    EXPECT_EQ(world.last_actor, 1);
    EXPECT_EQ(world.actors[1].x, 400);
}

}  // namespace
