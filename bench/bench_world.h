// The heaviest world the game allows: the player and 100 bots spread over
// the arena, all moving, and 101 walls.
#pragma once

void build_max_load_world();
