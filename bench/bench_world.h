// The heaviest world the game allows: the player and 100 bots spread over
// the arena, all moving and all firing, and 101 walls.
#pragma once

// The player's slot: a grid point in the middle of the arena.
constexpr int BENCH_PLAYER_SLOT = 55;

void build_max_load_world();
