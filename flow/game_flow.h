// The game's way through its levels: starting one, going on to the next
// with the player's size and heading carried over, a new game, leaving the
// menu. Called by the window procedure with the world locked.
#pragma once

#include <cstdint>

#include "sim/world.h"

// The player's record, or null when player_index lies outside the table (a
// level that failed to load may leave any slot number there).
Actor* player_actor();

// Loads "level%i.dat" of the current level. On success the level-start reset
// has run; on failure the game shows the load-failure page with level 0 and
// nothing to continue. True on success.
bool start_level();

// For every live actor: no firing, no cooldown, no shot shown, diag from size.
void level_start_reset();

// The New-game button: level 0's page, with the game ready to go on.
void start_new_game();

// Escape on the level-completed page: the following level with the player's
// size (one bigger, up to 25) and heading, or back to the menu after the last.
void go_on_to_next_level();

// Escape in the menu: back to where the game was, loading level 1 first when
// no game has begun.
void leave_menu();

// Disables the Continue button; while the quit confirmation is open, also
// the value that closing it brings back.
void disable_continue();
