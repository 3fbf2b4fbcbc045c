// The heaviest world the game allows: the player and 100 bots spread over
// the arena, all moving and all firing, and 101 walls.
#pragma once

// The player's slot: a grid point in the middle of the arena.
constexpr int BENCH_PLAYER_SLOT = 55;

void build_max_load_world();

// Every actor of that world shows its heading line and a shot along its
// heading, cut at the arena edge as the tick cuts them: the most the play
// screen draws.
void give_every_actor_a_shot();
