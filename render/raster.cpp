#include "render/raster.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "frame pixels are stored as little-endian 16-bit words");

namespace {

bool on_screen_x(int32_t x) { return 0 <= x && x < SCREEN_WIDTH; }
bool on_screen_y(int32_t y) { return 0 <= y && y < SCREEN_HEIGHT; }

// The buffer is addressed in bytes; a store through memcpy is one 16-bit
// store whatever the alignment.
void put_pixel(uint8_t* at, uint16_t colour) { std::memcpy(at, &colour, sizeof colour); }

}  // namespace

int32_t FillRect16(int32_t x1, int32_t x2, int32_t y1, int32_t y2, uint16_t colour,
                   uint8_t* buffer, int32_t pitch) {
    if (!on_screen_x(x1) || !on_screen_x(x2) || !on_screen_y(y1) || !on_screen_y(y2)) return 0;
    for (int32_t y = y1; y <= y2; ++y) {
        uint8_t* row = buffer + static_cast<intptr_t>(y) * pitch;
        for (int32_t x = x1; x <= x2; ++x) put_pixel(row + 2 * x, colour);
    }
    return 1;
}

int32_t DrawLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                   uint8_t* buffer, int32_t pitch) {
    if (!on_screen_x(x1) || !on_screen_x(x2) || !on_screen_y(y1) || !on_screen_y(y2)) return 0;
    int32_t dx = x2 - x1;
    int32_t dy = y2 - y1;
    intptr_t x_step = 2;
    intptr_t y_step = pitch;
    if (dx < 0) {
        x_step = -x_step;
        dx = -dx;
    }
    if (dy < 0) {
        y_step = -y_step;
        dy = -dy;
    }
    // Stepping an offset rather than a pointer: the steps after the last
    // pixel may point past the buffer, which only an integer may do.
    intptr_t at = static_cast<intptr_t>(y1) * pitch + 2 * static_cast<intptr_t>(x1);
    if (dx > dy) {
        int32_t error = 2 * dy - dx;
        for (int32_t i = 0; i <= dx; ++i) {
            put_pixel(buffer + at, colour);
            if (error >= 0) {
                error -= 2 * dx;
                at += y_step;
            }
            error += 2 * dy;
            at += x_step;
        }
    } else {
        int32_t error = 2 * dx - dy;
        for (int32_t i = 0; i <= dy; ++i) {
            put_pixel(buffer + at, colour);
            if (error >= 0) {
                error -= 2 * dy;
                at += x_step;
            }
            error += 2 * dx;
            at += y_step;
        }
    }
    return 1;
}
