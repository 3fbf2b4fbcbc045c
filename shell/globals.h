// Globals of the game shell: the timer's resolution and the window.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Timer resolution handed to the periodic timer: the tick period minus 5.
extern int32_t tick_resolution_ms;

// The one game window; stored once the window exists.
extern WindowHandle main_window;

// How the game is shown: full screen unless a window was asked for (or full
// screen cannot be had), the window's inside then window_scale times the
// frame where that fits. Set before the game starts.
extern bool display_in_window;
extern int32_t window_scale;
