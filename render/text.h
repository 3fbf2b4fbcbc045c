// Text on the frame in the game's font (game_font). The frame is addressed in
// bytes like the other drawing operations; the font's pitch in pixels is the
// byte pitch halved. Nothing is drawn while there is no font.
#pragma once

#include <cstdint>

struct BitmapFont;

// The font of every text on screen: created second at start-up, destroyed
// first at shutdown; null when there is none (texts are then not drawn).
extern BitmapFont* game_font;

void DrawText(int32_t x, int32_t y, const char* text, uint16_t colour, uint8_t* frame,
              int32_t pitch);
// One glyph row (0..15) of every character of the text, at frame row y.
void DrawTextRow(int32_t x, int32_t y, int32_t row, const char* text, uint16_t colour,
                 uint8_t* frame, int32_t pitch);
