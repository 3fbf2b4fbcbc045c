// The look of the on-screen buttons: a face, light top and left edges, dark
// bottom and right edges, and the caption two pixels in from the top-left
// corner.
#pragma once

#include <cstdint>

#include "sim/world.h"

constexpr uint16_t BUTTON_FACE = 0x1111;
constexpr uint16_t BUTTON_FACE_HIGHLIGHTED = 0xFBF7;
constexpr uint16_t BUTTON_FACE_DISABLED = 0x0000;
constexpr uint16_t BUTTON_EDGE_LIGHT = 0xE71C;
constexpr uint16_t BUTTON_EDGE_DARK = 0x43B3;
constexpr uint16_t BUTTON_CAPTION = 0xFFFF;

// What draw_button returns. The published form of the routine fixes these
// values, the reverse of the raster's 1 for drawn: 0 when the button was
// drawn, 1 when it belongs to another screen and was not.
constexpr int32_t BUTTON_DRAWN = 0;
constexpr int32_t BUTTON_ON_OTHER_SCREEN = 1;

// Draws the button when its screen is the current GameState. A disabled
// button is drawn black, a highlighted one light. pitch in bytes.
int32_t draw_button(const ScreenButton& button, uint8_t* frame, int32_t pitch);

// The look of a button with the given face colour, whatever its screen and
// disabled flag (the quit confirmation's YES and NO are drawn this way).
void draw_button_look(const ScreenButton& button, uint16_t face, uint8_t* frame, int32_t pitch);

// Buttons 1..button_count in table order; each shows only on its own screen.
void draw_screen_buttons(uint8_t* frame, int32_t pitch);
