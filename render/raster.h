// Raster primitives on the 640 x 480 frame of 16-bit Rgb565 pixels: a filled
// rectangle and a straight line. Both reject, whole, anything that reaches
// off the screen; clipping is the business of the view drawing above them.
#pragma once

#include <cstdint>

#include "sim/world.h"

// The frame: 480 rows of 1,280 bytes, pixel (x, y) at byte 1280 y + 2 x.
constexpr int32_t FRAME_PITCH = SCREEN_WIDTH * 2;
constexpr int32_t FRAME_BYTES = FRAME_PITCH * SCREEN_HEIGHT;

// Fills columns x1..x2 and rows y1..y2, both ends included. Returns 0 without
// drawing when any of the four values lies off the screen, else 1 (also when
// x1 > x2 or y1 > y2, which draw nothing). pitch is in bytes.
int32_t FillRect16(int32_t x1, int32_t x2, int32_t y1, int32_t y2, uint16_t colour,
                   uint8_t* buffer, int32_t pitch);

// The integer midpoint line from (x1, y1) to (x2, y2), both ends drawn.
// Returns 0 without drawing when an end lies off the screen, else 1. pitch is
// in bytes.
int32_t DrawLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                   uint8_t* buffer, int32_t pitch);
