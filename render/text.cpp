#include "render/text.h"

#include "render/font.h"

BitmapFont* game_font = nullptr;

namespace {

// The frame holds 16-bit pixels; it is allocated whole, so it is aligned.
uint16_t* pixels(uint8_t* frame) { return reinterpret_cast<uint16_t*>(frame); }

}  // namespace

void DrawText(int32_t x, int32_t y, const char* text, uint16_t colour, uint8_t* frame,
              int32_t pitch) {
    if (game_font == nullptr) return;
    game_font->DrawString(x, y, text, colour, pixels(frame), pitch / 2);
}

void DrawTextRow(int32_t x, int32_t y, int32_t row, const char* text, uint16_t colour,
                 uint8_t* frame, int32_t pitch) {
    if (game_font == nullptr) return;
    game_font->DrawStringRow(x, y, row, text, colour, pixels(frame), pitch / 2);
}
