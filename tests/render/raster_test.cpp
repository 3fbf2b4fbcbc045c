/*
 * Tests the two raster primitives, which write 16-bit pixels, low byte first, into a byte buffer
 * whose rows are `pitch` bytes apart. `Canvas` holds such a zeroed buffer and reads it back as a
 * set of pixels of one colour. Each read also checks that bytes past the 640 columns stay zero.
 * The tests check inclusive bounds, the rejection of any off-screen coordinate with result 0,
 * Bresenham stepping and line symmetry, and wider pitches.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "render/raster.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

struct Canvas {
    explicit Canvas(int pitch_bytes = FRAME_PITCH) : pitch(pitch_bytes), bytes(pitch_bytes * SCREEN_HEIGHT, 0) {}
    uint16_t at(int x, int y) const {
        // Low byte first: the pixel is `bytes[2x] | bytes[2x + 1] << 8` within the row.
        return static_cast<uint16_t>(bytes[y * pitch + 2 * x] | (bytes[y * pitch + 2 * x + 1] << 8));
    }
    // Every pixel of the colour; also fails on any byte beyond the 640
    // columns of a row (a wider pitch leaves them alone).
    PixelSet lit(uint16_t colour) const {
        PixelSet s;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                if (at(x, y) == colour) s.insert({x, y});
            }
            for (int b = 2 * SCREEN_WIDTH; b < pitch; ++b) EXPECT_EQ(bytes[y * pitch + b], 0) << "row " << y;
        }
        return s;
    }
    int pitch;
    std::vector<uint8_t> bytes;
};

// Result 1 means accepted even when nothing is filled. Result 0 comes from any coordinate outside
// 0..639 or 0..479, checked before the order of the bounds.
TEST(FillRect16, FillsInclusiveBoundsAndRejectsAnythingOffScreen) {
    const struct {
        int x1, x2, y1, y2;
        int result;
        int filled;
    } cases[] = {
        {5, 5, 7, 7, 1, 1},
        {10, 20, 30, 35, 1, 11 * 6},
        {0, 639, 0, 479, 1, 640 * 480},
        {20, 10, 5, 6, 1, 0},   // x1 > x2: nothing, still success
        {5, 5, 9, 8, 1, 0},     // y1 > y2
        {0, 640, 0, 0, 0, 0},   // one column too far
        {-1, 3, 0, 0, 0, 0},
        {0, 3, 0, 480, 0, 0},
        {0, 3, -5, 2, 0, 0},
        {700, 3, 0, 0, 0, 0},   // even the reversed, empty case is checked first
    };
    for (const auto& c : cases) {
        Canvas canvas;
        EXPECT_EQ(FillRect16(c.x1, c.x2, c.y1, c.y2, 0x1234, canvas.bytes.data(), canvas.pitch), c.result)
            << c.x1 << "," << c.x2 << "," << c.y1 << "," << c.y2;
        const PixelSet lit = canvas.lit(0x1234);
        EXPECT_EQ(static_cast<int>(lit.size()), c.filled) << c.x1 << "," << c.x2 << "," << c.y1 << "," << c.y2;
        for (const auto& [x, y] : lit) {
            EXPECT_TRUE(c.x1 <= x && x <= c.x2 && c.y1 <= y && y <= c.y2) << x << "," << y;
        }
    }
}

TEST(FillRect16, RowsFollowThePitch) {
    // A pitch of 1600 bytes leaves 320 unused bytes per row. The 10 by 10 corner square must land
    // in the right rows, and `lit` checks that those extra bytes stay zero.
    Canvas canvas(1600);
    ASSERT_EQ(FillRect16(630, 639, 470, 479, 0xFFFF, canvas.bytes.data(), canvas.pitch), 1);
    EXPECT_EQ(canvas.lit(0xFFFF).size(), 100u);
    EXPECT_EQ(canvas.at(639, 479), 0xFFFF);
}

// Draws on a fresh canvas and returns the lit pixels, passing the result code out if asked.
PixelSet line_pixels(int x1, int y1, int x2, int y2, int* result = nullptr) {
    Canvas canvas;
    const int r = DrawLine16(x1, y1, x2, y2, 0xF800, canvas.bytes.data(), canvas.pitch);
    if (result != nullptr) *result = r;
    return canvas.lit(0xF800);
}

// The count is the longer axis span plus one: 639 - 0 + 1 = 640, 10 - 2 + 1 = 9 and 400 - 5 + 1 =
// 396.
TEST(DrawLine16, DrawsOnePixelPerStepOfTheLongerAxisWithBothEnds) {
    const struct {
        int x1, y1, x2, y2;
        size_t count;
    } cases[] = {
        {0, 0, 639, 479, 640},  // x-major
        {0, 0, 3, 3, 4},        // dx = dy: y-major, the diagonal
        {2, 10, 10, 10, 9},
        {100, 5, 100, 400, 396},
        {7, 7, 7, 7, 1},
        {639, 0, 0, 479, 640},
        {300, 479, 310, 0, 480},
    };
    for (const auto& c : cases) {
        int result = 0;
        const PixelSet forward = line_pixels(c.x1, c.y1, c.x2, c.y2, &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(forward.size(), c.count) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_TRUE(forward.count({c.x1, c.y1}) && forward.count({c.x2, c.y2}));
    }
    EXPECT_EQ(line_pixels(0, 0, 3, 3), (PixelSet{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

// Reversing the ends must light the same pixels, including the shallow (0,0)-(5,2) line, where
// ties could otherwise round the other way.
TEST(DrawLine16, SameLineBothWays) {
    const int lines[][4] = {{10, 10, 2, 10}, {5, 400, 5, 30}, {0, 0, 639, 479}, {0, 0, 5, 2}, {600, 20, 20, 460}};
    for (const auto& l : lines) {
        EXPECT_EQ(line_pixels(l[0], l[1], l[2], l[3]), line_pixels(l[2], l[3], l[0], l[1]))
            << l[0] << "," << l[1] << " to " << l[2] << "," << l[3];
    }
}

TEST(DrawLine16, StepsAtTheMidpoint) {
    // Error starts at 2 dy - dx = -1 and the line steps down where it is 0
    // or more: after the second and the fourth pixel.
    EXPECT_EQ(line_pixels(0, 0, 5, 2), (PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    EXPECT_EQ(line_pixels(0, 0, 2, 5), (PixelSet{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}));
}

// One end off the screen makes the call return 0 and draw no pixel, not even the part of the line
// that would be visible.
TEST(DrawLine16, AnEndOffTheScreenRejectsTheWholeLine) {
    const int lines[][4] = {{0, 0, 640, 0}, {-1, 5, 10, 5}, {5, -1, 5, 10}, {5, 5, 5, 480}, {-100, -100, 700, 700}};
    for (const auto& l : lines) {
        int result = -1;
        EXPECT_TRUE(line_pixels(l[0], l[1], l[2], l[3], &result).empty());
        EXPECT_EQ(result, 0);
    }
}

TEST(DrawLine16, RowsFollowThePitch) {
    Canvas canvas(2048);
    // A 45-degree line from the bottom-right corner: 10 pixels, passing (635, 475), in rows placed
    // by the 2048-byte pitch.
    ASSERT_EQ(DrawLine16(639, 479, 630, 470, 0x07E0, canvas.bytes.data(), canvas.pitch), 1);
    const PixelSet lit = canvas.lit(0x07E0);
    EXPECT_EQ(lit.size(), 10u);
    EXPECT_TRUE(lit.count({639, 479}) && lit.count({630, 470}) && lit.count({635, 475}));
}

}  // namespace
