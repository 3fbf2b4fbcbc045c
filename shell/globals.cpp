#include "shell/globals.h"

#include "sim/world.h"

int32_t tick_resolution_ms = TICK_PERIOD_MS - 5;
WindowHandle main_window = nullptr;
bool display_in_window = false;
int32_t window_scale = 1;
