#include "shell/globals.h"

#include "sim/world.h"

LogFile* game_log = nullptr;
BitmapFont* game_font = nullptr;
int32_t quit_requested = 0;
int32_t exit_status = 0;
int32_t tick_resolution_ms = TICK_PERIOD_MS - 5;
WindowHandle main_window = nullptr;
int32_t surface_pitch = 0;
