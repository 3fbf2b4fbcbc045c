// The main menu: an animated field of dots behind the menu's buttons, and
// the quit confirmation over everything while it is open.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flow/buttons.h"
#include "render/cp1251.h"
#include "render/pages.h"
#include "render/raster.h"
#include "render/text.h"
#include "sim/world.h"

namespace {

constexpr uint16_t RESTING_DOT = 0x000F;
constexpr uint16_t FALLING_DOT = 0x01CF;
constexpr uint16_t PANEL = 0x1111;
constexpr uint16_t WHITE = 0xFFFF;
constexpr int YES_BUTTON = 6;
constexpr int NO_BUTTON = 7;

constexpr auto REALLY_QUIT = cp1251("Вы действительно хотите выйти?");

constexpr uint8_t EMPTY = 0;
constexpr uint8_t RESTING = 1;
constexpr uint8_t FALLING = 2;

constexpr int W = MENU_GRID_WIDTH;
constexpr int LAST_ROW = MENU_FIELD_LAST_ROW;
constexpr int TOP_ROW = 2;  // the passes stop here: they read the row above

uint8_t* cell(int x, int y) { return &world.menu_grid[y * W + x]; }
uint8_t G(int x, int y) { return world.menu_grid[y * W + x]; }

void scatter() {
    for (int i = 0; i < 16; ++i) {
        const int x = std::rand() % 639;
        const int y = std::rand() % 479;
        *cell(x, y) = RESTING;
    }
}

// The passes below are stated column by column, each column from the
// bottom row up. Clump, stick and fall run here row by row instead, bottom
// row first, which gives the same cells: stick and fall read and write only
// their own column, in the same bottom-up order; clump turns a dot into a
// falling one on a test of non-empty cells, which no write of the pass
// changes. Row order keeps the rows in cache and lets the compiler work on
// many cells at once. Slide moves dots across columns, so it keeps the
// column order.

void clump() {
    for (int y = LAST_ROW; y >= TOP_ROW; --y) {
        uint8_t* row = cell(0, y);
        const uint8_t* above = cell(0, y - 1);
        const uint8_t* below = cell(0, y + 1);
        uint8_t walled_in[W];
        for (int x = 1; x <= 637; ++x) {
            walled_in[x] = (row[x] != 0) & (row[x + 1] != 0) & (row[x - 1] != 0) & (below[x] != 0) & (above[x] != 0);
        }
        for (int x = 1; x <= 637; ++x) row[x] = walled_in[x] ? FALLING : row[x];
    }
}

void clear_floor() {
    for (int x = 1; x <= 639; ++x) *cell(x, LAST_ROW) = EMPTY;
}

void stick() {
    for (int y = LAST_ROW; y >= TOP_ROW; --y) {
        uint8_t* row = cell(0, y);
        const uint8_t* below = cell(0, y + 1);
        uint8_t stuck[W];
        for (int x = 1; x <= 639; ++x) stuck[x] = (row[x] == RESTING) & (below[x] == FALLING);
        for (int x = 1; x <= 639; ++x) row[x] = stuck[x] ? FALLING : row[x];
    }
}

bool tall_column_with_room(int x, int y) {
    return G(x, y) && G(x, y + 1) && G(x, y + 2) && G(x, y + 3) && G(x, y + 4) &&
           G(x + 4, y + 4) == EMPTY && G(x - 4, y + 4) == EMPTY;
}

void slide() {
    for (int x = 6; x <= 630; ++x) {
        for (int y = LAST_ROW; y >= TOP_ROW; --y) {
            if (tall_column_with_room(x, y) && G(x + 1, y + 2) == EMPTY) {
                *cell(x + 1, y + 2) = G(x, y);
                *cell(x, y) = EMPTY;
            }
            if (tall_column_with_room(x, y) && G(x - 1, y + 2) == EMPTY) {
                *cell(x - 1, y + 2) = G(x, y);
                *cell(x, y) = EMPTY;
            }
        }
    }
}

void fall() {
    for (int y = LAST_ROW; y >= TOP_ROW; --y) {
        uint8_t* row = cell(0, y);
        uint8_t* below = cell(0, y + 1);
        for (int x = 1; x <= 637; ++x) {
            const uint8_t here = row[x];
            const uint8_t under = below[x];
            row[x] = here == FALLING ? under : here;
            below[x] = here == FALLING ? FALLING : under;
        }
    }
}

void draw_field(uint8_t* frame, int32_t pitch) {
    for (int y = 0; y <= LAST_ROW; ++y) {
        const uint8_t* cells = cell(0, y);
        // The frame is allocated whole and its pitch is even: rows of whole pixels.
        uint16_t* row = reinterpret_cast<uint16_t*>(frame + static_cast<intptr_t>(y) * pitch);
        for (int x = 0; x < W; ++x) {
            const uint8_t c = cells[x];
            row[x] = c == RESTING ? RESTING_DOT : (c == FALLING ? FALLING_DOT : row[x]);
        }
    }
}

void draw_confirmation(uint8_t* frame, int32_t pitch) {
    FillRect16(220, 480, 120, 270, PANEL, frame, pitch);
    std::snprintf(world.line_buffer, sizeof world.line_buffer, "%s", REALLY_QUIT.c_str());
    DrawText(225, 125, world.line_buffer, WHITE, frame, pitch);
    for (int b : {YES_BUTTON, NO_BUTTON}) {
        const ScreenButton& button = world.buttons[b];
        draw_button_look(button, button.highlighted == 1 ? BUTTON_FACE_HIGHLIGHTED : BUTTON_FACE, frame, pitch);
    }
}

}  // namespace

void StepMenuGrid() {
    scatter();
    clump();
    clear_floor();
    stick();
    if (world.menu_anim_counter == 0) slide();
    fall();
}

void DrawMenuPage(uint8_t* frame, int32_t pitch) {
    if (world.menu_step_pending != 0) {
        world.menu_step_pending = 0;
        StepMenuGrid();
    }
    draw_field(frame, pitch);
    draw_screen_buttons(frame, pitch);
    if (world.confirm_open == 1) draw_confirmation(frame, pitch);
}
