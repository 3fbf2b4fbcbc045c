// Globals of the game shell: the timer's resolution and the window.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Timer resolution handed to the periodic timer: the tick period minus 5.
extern int32_t tick_resolution_ms;

// The one game window; stored once the window exists.
extern WindowHandle main_window;
