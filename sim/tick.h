// The simulation tick: the only place where the world moves. The periodic
// timer calls it every tick_period_ms milliseconds.
#pragma once

#include <cstdint>

// Keeps the shape of a periodic-timer callback: five word-sized parameters
// (timer id, message, user data, two reserved words), none of them used.
void SimulationTick(uintptr_t timer_id, uintptr_t message, uintptr_t user_data,
                    uintptr_t reserved1, uintptr_t reserved2);
