// Globals of the game shell that other subsystems read or write.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct BitmapFont;
struct LogFile;

// Created first at start-up, destroyed last; null when there is no log
// (writers then skip their line).
extern LogFile* game_log;

// The font of every text on screen: created second at start-up, destroyed
// first at shutdown; null when there is none (texts are then not drawn).
extern BitmapFont* game_font;

// Set once the window procedure has asked the window to close; from then on
// no frame is drawn. Never reset.
extern int32_t quit_requested;

// The program's exit code once the window is gone: 0 unless the start
// failed after the window was made (an unusable help file).
extern int32_t exit_status;

// The exit code of every start that fails, so that a launcher or a script
// can tell it from a game that ran and was quit.
constexpr int32_t EXIT_START_FAILED = 1;

// Timer resolution handed to the periodic timer: the tick period minus 5.
extern int32_t tick_resolution_ms;

// The one game window; stored once the window exists.
extern WindowHandle main_window;

// The display surface's bytes per row as its last lock reported them; 0
// until the first lock.
extern int32_t surface_pitch;
