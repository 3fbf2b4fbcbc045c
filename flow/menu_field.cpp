#include "flow/menu_field.h"

#include <cstdint>
#include <cstdlib>

#include "render/pages.h"
#include "sim/world.h"

namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int LAST_COLUMN = SCREEN_WIDTH - 1;
constexpr int LAST_ROW = MENU_FIELD_LAST_ROW;
constexpr int TOP_ROW = 2;  // the passes stop here: they read the row above

uint8_t* cell(int x, int y) { return &world.menu_grid[y * W + x]; }
uint8_t G(int x, int y) { return world.menu_grid[y * W + x]; }

void scatter() {
    for (int i = 0; i < 16; ++i) {
        const int x = std::rand() % LAST_COLUMN;
        const int y = std::rand() % (SCREEN_HEIGHT - 1);
        *cell(x, y) = MENU_DOT_RESTING;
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
        for (int x = 1; x <= LAST_COLUMN - 2; ++x) {
            walled_in[x] = (row[x] != 0) & (row[x + 1] != 0) & (row[x - 1] != 0) & (below[x] != 0) & (above[x] != 0);
        }
        for (int x = 1; x <= LAST_COLUMN - 2; ++x) row[x] = walled_in[x] ? MENU_DOT_FALLING : row[x];
    }
}

void clear_floor() {
    for (int x = 1; x <= LAST_COLUMN; ++x) *cell(x, LAST_ROW) = MENU_DOT_NONE;
}

void stick() {
    for (int y = LAST_ROW; y >= TOP_ROW; --y) {
        uint8_t* row = cell(0, y);
        const uint8_t* below = cell(0, y + 1);
        uint8_t stuck[W];
        for (int x = 1; x <= LAST_COLUMN; ++x) stuck[x] = (row[x] == MENU_DOT_RESTING) & (below[x] == MENU_DOT_FALLING);
        for (int x = 1; x <= LAST_COLUMN; ++x) row[x] = stuck[x] ? MENU_DOT_FALLING : row[x];
    }
}

bool tall_column_with_room(int x, int y) {
    return G(x, y) && G(x, y + 1) && G(x, y + 2) && G(x, y + 3) && G(x, y + 4) &&
           G(x + 4, y + 4) == MENU_DOT_NONE && G(x - 4, y + 4) == MENU_DOT_NONE;
}

void slide() {
    for (int x = 6; x <= 630; ++x) {
        for (int y = LAST_ROW; y >= TOP_ROW; --y) {
            if (tall_column_with_room(x, y) && G(x + 1, y + 2) == MENU_DOT_NONE) {
                *cell(x + 1, y + 2) = G(x, y);
                *cell(x, y) = MENU_DOT_NONE;
            }
            if (tall_column_with_room(x, y) && G(x - 1, y + 2) == MENU_DOT_NONE) {
                *cell(x - 1, y + 2) = G(x, y);
                *cell(x, y) = MENU_DOT_NONE;
            }
        }
    }
}

void fall() {
    for (int y = LAST_ROW; y >= TOP_ROW; --y) {
        uint8_t* row = cell(0, y);
        uint8_t* below = cell(0, y + 1);
        for (int x = 1; x <= LAST_COLUMN - 2; ++x) {
            const uint8_t here = row[x];
            const uint8_t under = below[x];
            row[x] = here == MENU_DOT_FALLING ? under : here;
            below[x] = here == MENU_DOT_FALLING ? MENU_DOT_FALLING : under;
        }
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

void StepMenuGridWhenDue() {
    if (world.GameState != MENU || world.menu_step_pending == 0) return;
    world.menu_step_pending = 0;
    StepMenuGrid();
}
