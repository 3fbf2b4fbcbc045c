// The main menu: the field of dots behind the menu's buttons, and the quit
// confirmation over everything while it is open.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/button_look.h"
#include "render/language.h"
#include "render/pages.h"
#include "render/raster.h"
#include "render/text.h"
#include "sim/world.h"

namespace {

constexpr uint16_t RESTING_DOT = 0x000F;
constexpr uint16_t FALLING_DOT = 0x01CF;
constexpr uint16_t PANEL = 0x1111;
constexpr uint16_t WHITE = 0xFFFF;

constexpr int W = SCREEN_WIDTH;
constexpr int LAST_ROW = MENU_FIELD_LAST_ROW;

const uint8_t* cell(int x, int y) { return &world.menu_grid[y * W + x]; }

void draw_field(uint8_t* frame, int32_t pitch) {
    for (int y = 0; y <= LAST_ROW; ++y) {
        const uint8_t* cells = cell(0, y);
        // The frame is allocated whole and its pitch is even: rows of whole pixels.
        uint16_t* row = reinterpret_cast<uint16_t*>(frame + static_cast<intptr_t>(y) * pitch);
        for (int x = 0; x < W; ++x) {
            const uint8_t c = cells[x];
            row[x] = c == MENU_DOT_RESTING ? RESTING_DOT : (c == MENU_DOT_FALLING ? FALLING_DOT : row[x]);
        }
    }
}

void draw_confirmation(uint8_t* frame, int32_t pitch) {
    FillRect16(220, 480, 120, 270, PANEL, frame, pitch);
    std::snprintf(world.line_buffer, sizeof world.line_buffer, "%s", game_texts().really_quit);
    DrawText(225, 125, world.line_buffer, WHITE, frame, pitch);
    for (int b : {CONFIRM_YES_BUTTON, CONFIRM_NO_BUTTON}) {
        const ScreenButton& button = world.buttons[b];
        draw_button_look(button, button.highlighted == 1 ? BUTTON_FACE_HIGHLIGHTED : BUTTON_FACE, frame, pitch);
    }
}

}  // namespace

void DrawMenuPage(uint8_t* frame, int32_t pitch) {
    draw_field(frame, pitch);
    draw_screen_buttons(frame, pitch);
    if (world.confirm_open == 1) draw_confirmation(frame, pitch);
}
