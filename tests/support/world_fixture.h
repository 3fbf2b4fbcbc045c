// Helpers for tests that set up a world in code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "sim/geometry.h"
#include "sim/world.h"

inline void reset_world() { world = WorldState{}; }

// Puts an actor in a slot with the values a level file gives it, and the
// level-start reset applied (diag from size, no firing).
inline Actor& place_actor(int32_t slot, int32_t x, int32_t y, int32_t heading = 0,
                          uint32_t speed = 0, int32_t size = 10, int32_t range = 100) {
    Actor& a = world.actors[slot];
    a = Actor{};
    a.x = x;
    a.y = y;
    a.heading = heading;
    a.speed = speed;
    a.range = range;
    set_actor_size(a, size);
    return a;
}

// A world in play with no walls, the player in slot 0 and nothing else;
// tests add what they need.
class PlayingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        reset_world();
        world.GameState = PLAYING;
        world.player_index = 0;
        world.last_actor = 0;
        world.last_wall = -1;
        world.portal = Rect{-100, -100, -90, -90};
    }
    void TearDown() override { reset_world(); }
};
