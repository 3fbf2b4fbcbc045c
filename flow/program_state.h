// What the window procedure and the program around it share: whether the
// game is quitting, the exit code, and the display's pitch for the log.
#pragma once

#include <cstdint>

// Set once the window procedure has asked the window to close; from then on
// no frame is drawn. Never reset.
extern int32_t quit_requested;

// The program's exit code once the window is gone: 0 unless the start
// failed after the window was made (an unusable help file).
extern int32_t exit_status;

// The exit code of every start that fails, so that a launcher or a script
// can tell it from a game that ran and was quit.
constexpr int32_t EXIT_START_FAILED = 1;

// The display surface's bytes per row as its last lock reported them; 0
// until the first lock.
extern int32_t surface_pitch;
