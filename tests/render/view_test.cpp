#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "render/raster.h"
#include "render/view.h"
#include "support/world_fixture.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

class ViewTest : public PlayingWorld {
protected:
    void put_player(int32_t x, int32_t y) { place_actor(0, x, y); }
    PixelSet lit(uint16_t colour) const {
        PixelSet s;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if ((frame[y * FRAME_PITCH + 2 * x] | (frame[y * FRAME_PITCH + 2 * x + 1] << 8)) == colour) s.insert({x, y});
        return s;
    }
    static PixelSet row(int y, int x_from, int x_to) {
        PixelSet s;
        for (int x = x_from; x <= x_to; ++x) s.insert({x, y});
        return s;
    }
    // The line x + y = 50 between the left and the top border.
    static PixelSet corner_cut() {
        PixelSet s;
        for (int x = 0; x <= 50; ++x) s.insert({x, 50 - x});
        return s;
    }
    std::vector<uint8_t> frame = std::vector<uint8_t>(FRAME_BYTES, 0);
};

TEST_F(ViewTest, MapsPointsInWholeDegreesWithTruncatedSums) {
    const struct {
        int32_t player_x, player_y, heading, x, y, screen_x, screen_y;
    } cases[] = {
        {100, 100, 0, 100, 50, 320, 190},    // 50 straight ahead
        {100, 100, 0, 130, 60, 349, 199},    // 36.87 degrees, placed at 36
        {100, 100, 90, 150, 100, 320, 190},  // straight ahead when facing right
        {100, 100, 90, 130, 60, 279, 210},
        {320, 240, 90, 320, 100, 180, 240},  // 140 to the left
        {100, 100, 45, 300, 300, 602, 239},  // -cos * d a hair below zero, truncated
        {320, 240, 0, 0, 0, -3, 4},          // the arena's corners, askew
        {320, 240, 0, 639, 0, 638, 0},
    };
    for (const auto& c : cases) {
        put_player(c.player_x, c.player_y);
        const Point p = ViewPoint(c.x, c.y, c.heading);
        EXPECT_EQ(p.x, c.screen_x) << c.x << "," << c.y << " heading " << c.heading;
        EXPECT_EQ(p.y, c.screen_y) << c.x << "," << c.y << " heading " << c.heading;
    }
}

TEST_F(ViewTest, ThePlayerIsAlwaysAtTheCentre) {
    put_player(37, 411);
    for (int32_t heading : {0, 1, 45, 90, 180, 271, 359, 360, -15}) {
        const Point p = ViewPoint(37, 411, heading);
        EXPECT_EQ(p.x, 320) << heading;
        EXPECT_EQ(p.y, 240) << heading;
    }
}

// The sine of a full turn is a tiny negative number: straight ahead, the
// truncated column drops to 319 from 117 pixels on.
TEST_F(ViewTest, StraightAheadLeavesColumn320At117Pixels) {
    put_player(320, 300);
    for (int32_t r = 1; r <= 300; ++r) {
        const Point p = ViewPoint(320, 300 - r, 0);
        ASSERT_EQ(p.x, r <= 116 ? 320 : 319) << "distance " << r;
        ASSERT_EQ(p.y, 240 - r) << "distance " << r;
    }
}

TEST_F(ViewTest, FarOffPointsDoNotOverflow) {
    put_player(320, 240);
    const Point p = ViewPoint(2000000000, -2000000000, 0);
    (void)p;  // any place will do; the sanitizers watch the arithmetic
    const Point q = ViewPoint(320, -100000, 0);
    EXPECT_EQ(q.y, 240 - 100240);
}

TEST_F(ViewTest, ClippedLineDrawsOnlyThePartInsideTheRectangle) {
    const Rect screen = {0, 0, 639, 479};
    const struct {
        int x1, y1, x2, y2;
        Rect clip;
        PixelSet expected;
    } cases[] = {
        {10, 20, 30, 20, screen, row(20, 10, 30)},          // inside: as it is
        {320, 240, 700, 240, screen, row(240, 320, 639)},   // the far end cut
        {700, 240, 320, 240, screen, row(240, 320, 639)},   // the near end is B
        {-10, 100, 700, 100, screen, row(100, 0, 639)},     // through both sides
        {-10, -10, 700, -5, screen, {}},                    // passes beside
        {-50, 100, 100, -50, screen, corner_cut()},         // crosses two borders
        {50, 150, 250, 150, Rect{100, 100, 200, 200}, row(150, 100, 200)},
    };
    for (const auto& c : cases) {
        std::fill(frame.begin(), frame.end(), 0);
        DrawClippedLine(c.x1, c.y1, c.x2, c.y2, c.clip, 0x07E0, frame.data(), FRAME_PITCH);
        EXPECT_EQ(lit(0x07E0), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(ViewTest, ViewSegmentTurnsTheWorldAboutThePlayer) {
    put_player(100, 100);
    // Facing right, a segment running right from the player runs up the screen.
    DrawViewSegment(100, 100, 150, 100, 90, SCREEN_RECT, 0xF800, frame.data(), FRAME_PITCH);
    PixelSet expected;
    for (int y = 190; y <= 240; ++y) expected.insert({320, y});
    EXPECT_EQ(lit(0xF800), expected);
}

TEST_F(ViewTest, ViewSegmentOffTheScreenDrawsNothing) {
    put_player(20, 20);
    DrawViewSegment(600, 450, 620, 470, 0, SCREEN_RECT, 0xF800, frame.data(), FRAME_PITCH);
    EXPECT_TRUE(lit(0xF800).empty());
}

}  // namespace

namespace {

// The mapping written plainly, one step after the other, as the oracle for
// the drawing code's faster path.
Point plain_view_point(int32_t x, int32_t y, int32_t heading) {
    const Actor& player = world.actors[world.player_index];
    const int32_t dx = x - player.x;
    const int32_t dy = y - player.y;
    int32_t b = 0;
    relative_bearing(0, 0, dx, dy, heading, b);
    const float r = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    const double a = (360 - b) * world.deg_to_rad;
    return Point{static_cast<int32_t>(std::sin(a) * static_cast<double>(r) + 320.0),
                 static_cast<int32_t>(-std::cos(a) * static_cast<double>(r) + 240.0)};
}

TEST_F(ViewTest, EveryPointMapsAsThePlainFormulaSays) {
    put_player(317, 233);
    for (int32_t heading : {0, 1, 29, 90, 135, 180, 181, 270, 359, 360}) {
        for (int32_t y = -200; y <= 700; y += 3) {
            for (int32_t x = -200; x <= 840; x += 7) {
                const Point fast = ViewPoint(x, y, heading);
                const Point plain = plain_view_point(x, y, heading);
                ASSERT_TRUE(fast.x == plain.x && fast.y == plain.y)
                    << x << "," << y << " heading " << heading << ": " << fast.x << "," << fast.y << " instead of "
                    << plain.x << "," << plain.y;
            }
        }
    }
}

// Every direction from the player to a point of the arena, wherever the
// player stands, and farther points at random: the table of whole degrees
// decides only where it is sure.
TEST_F(ViewTest, EveryArenaDirectionMapsAsThePlainFormulaSays) {
    put_player(700, 520);
    for (int32_t y = 0; y <= 1040; ++y) {
        for (int32_t x = 0; x <= 1400; ++x) {
            const Point fast = ViewPoint(x, y, 0);
            const Point plain = plain_view_point(x, y, 0);
            ASSERT_TRUE(fast.x == plain.x && fast.y == plain.y) << x << "," << y;
        }
    }
    uint32_t state = 7;
    const auto next = [&state] { return static_cast<int32_t>((state = state * 1664525u + 1013904223u) >> 16) % 40000; };
    for (int i = 0; i < 200000; ++i) {
        const int32_t x = next() - 20000;
        const int32_t y = next() - 20000;
        const Point fast = ViewPoint(x, y, 77);
        const Point plain = plain_view_point(x, y, 77);
        ASSERT_TRUE(fast.x == plain.x && fast.y == plain.y) << x << "," << y;
    }
}

}  // namespace
