// The on-screen buttons: a face, light top and left edges, dark bottom and
// right edges, and the caption two pixels in from the top-left corner.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "sim/world.h"

// What a click on a button does (its action).
constexpr int32_t ACTION_HELP = 1;
constexpr int32_t ACTION_EXIT = 2;  // opens the quit confirmation
constexpr int32_t ACTION_BACK_TO_MENU = 3;
constexpr int32_t ACTION_INTRO = 4;  // does nothing
constexpr int32_t ACTION_NEW_GAME = 5;
constexpr int32_t ACTION_CONTINUE = 6;

// Indices of the quit confirmation's buttons; they lie beyond button_count
// and are handled by name only.
constexpr int CONFIRM_YES_BUTTON = 6;
constexpr int CONFIRM_NO_BUTTON = 7;

constexpr uint16_t BUTTON_FACE = 0x1111;
constexpr uint16_t BUTTON_FACE_HIGHLIGHTED = 0xFBF7;
constexpr uint16_t BUTTON_FACE_DISABLED = 0x0000;
constexpr uint16_t BUTTON_EDGE_LIGHT = 0xE71C;
constexpr uint16_t BUTTON_EDGE_DARK = 0x43B3;
constexpr uint16_t BUTTON_CAPTION = 0xFFFF;

// Draws the button when its screen is the current GameState and returns 0;
// returns 1 without drawing otherwise. A disabled button is drawn black, a
// highlighted one light. pitch in bytes.
int32_t draw_button(const ScreenButton& button, uint8_t* frame, int32_t pitch);

// The look of a button with the given face colour, whatever its screen and
// disabled flag (the quit confirmation's YES and NO are drawn this way).
void draw_button_look(const ScreenButton& button, uint16_t face, uint8_t* frame, int32_t pitch);

// Buttons 1..button_count in table order; each shows only on its own screen.
void draw_screen_buttons(uint8_t* frame, int32_t pitch);

// Stores every field (the caption cut to fit) and returns 0.
int32_t set_button(ScreenButton& button, int32_t action, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, const char* caption, int32_t highlighted, int32_t disabled,
                   int32_t screen);

// Inclusive on all four sides.
bool point_in_button(const ScreenButton& button, int32_t x, int32_t y);

// The buttons that take part in hit-testing: 1..button_count, within the table.
int32_t list_button_count();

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
