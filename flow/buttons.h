// The on-screen buttons as the window procedure uses them: set up, hit by
// the pointer, and the quit they may lead to. Their look is render's
// (render/button_look.h).
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "sim/world.h"

// Stores every field (the caption cut to fit). The result is always 0 and
// tells nothing: the routine's published form returns 0, and callers ignore it.
int32_t set_button(ScreenButton& button, int32_t action, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, const char* caption, int32_t highlighted, int32_t disabled,
                   int32_t screen);

// Inclusive on all four sides.
bool point_in_button(const ScreenButton& button, int32_t x, int32_t y);

// The first of the list buttons, in order, that belongs to the current
// GameState and holds the point, disabled or not; null when none does.
ScreenButton* hit_list_button(int32_t x, int32_t y);

// Asks the window to close (WM_CLOSE, which destroys it and ends the main
// loop) and stops the drawing of frames. window is the game window; during
// its creation, before main_window is known, the window being created.
void request_quit(WindowHandle window);

// The eight buttons as the window sets them up when it is created, and
// button_count 6: the list takes part in hit-testing, YES and NO do not.
void set_up_screen_buttons();
