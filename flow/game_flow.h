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

// A level file named at start that takes the place of one level's file for
// the whole run: its packed bytes, the level it stands for and its name for
// the log. No bytes: every level comes from its own file.
struct LevelOverride {
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    int32_t number = 0;
    const char* name = "";
};
extern LevelOverride level_override;

// Starts the game straight in level number, as leaving the menu starts
// level 1; 0 starts a new game on its opening page.
void start_game_at_level(int32_t number);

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
