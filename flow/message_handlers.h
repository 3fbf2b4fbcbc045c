// The window procedure's handlers, one per message; each runs with the world
// locked.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The version line that heads the help text.
constexpr const char* VERSION_LINE = "Current version - ZORV(ver 0.76) 'problem with JUMP' build Nov 10 2008 00:28:18";

void on_create(WindowHandle window);
void on_mouse_move(int32_t x, int32_t y);
void on_left_button_down(WindowHandle window, int32_t x, int32_t y);
void on_left_button_up();
void on_mouse_wheel(int32_t distance);
// The mouse's horizontal motion turns the player, one degree per count,
// brought back into 0..359 by one turn at the most; once per frame.
void turn_player_by_mouse(int32_t mouse_dx);
void on_key_down(WindowHandle window, uint32_t key);
void on_key_up(uint32_t key);

// The help page's scroll position moves by pixels, kept within 0 and the
// offset that shows the last 20 lines.
void scroll_help_up(int32_t pixels);
void scroll_help_down(int32_t pixels);
