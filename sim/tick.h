// The simulation tick: the only place where the world moves. The periodic
// timer calls it every tick_period_ms milliseconds.
#pragma once

#include <cstdint>

#include "sim/geometry.h"

// Keeps the shape of a periodic-timer callback: five word-sized parameters
// (timer id, message, user data, two reserved words), none of them used.
void SimulationTick(uintptr_t timer_id, uintptr_t message, uintptr_t user_data,
                    uintptr_t reserved1, uintptr_t reserved2);

// What a combination of movement keys (MOVE_FORWARD and the rest) does to the
// player in a tick: the speed, the angle from the heading in degrees, and
// whether the move goes backwards along that angle.
struct KeyMove {
    bool moves;
    uint32_t speed;
    int32_t offset;
    bool backward;
};
KeyMove key_move(int32_t move_keys);

// Where such a move takes a body at (x, y) with this heading.
Point key_move_landing(int32_t x, int32_t y, int32_t heading, const KeyMove& move);
