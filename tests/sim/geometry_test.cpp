/*
 * Checks each geometry helper against exact integer answers: actor size and diag, clipping a
 * segment end to a rectangle, segment intersection, compass headings, relative bearings, the
 * octagon outline, saturating truncation, and the box test that lets segment tests be skipped.
 * Many cases pin truncation toward zero. Others feed int32 extremes, so the results must stay
 * defined for any coordinates. The last two tests compare boxes_clearly_apart with
 * intersect_segments on random segments, near and far from the arena.
 */
#include <gtest/gtest.h>

#include <climits>

#include "sim/geometry.h"

namespace {

// diag is floor(size * sqrt 2 / 2): size 10 gives 7.07, so 7; size 25 gives 17.68, so 17; size 1
// gives 0.7, so 0.
TEST(SetActorSize, DiagIsFloorOfHalfTheDiagonal) {
    const struct { int32_t size; int32_t diag; } cases[] = {
        {6, 4}, {7, 4}, {10, 7}, {20, 14}, {25, 17}, {0, 0}, {1, 0}, {3, 2},
    };
    for (const auto& c : cases) {
        Actor a{};
        set_actor_size(a, c.size);
        EXPECT_EQ(a.size, static_cast<uint32_t>(c.size)) << c.size;
        EXPECT_EQ(a.diag, c.diag) << c.size;
    }
}

// The arena as an inclusive rectangle: x runs 0..639 and y runs 0..479.
constexpr Rect SCREEN = {0, 0, 639, 479};

// The expected code depends on which sides the start lies beyond. The end is preset to 900 so the
// test can see that it is never touched.
TEST(ClipSegment, StartOutsideReportsItsCodeAndChangesNothing) {
    const struct { int32_t x0, y0; int32_t code; } cases[] = {
        {-1, 5, 1008}, {700, 5, 1004}, {5, -1, 1002}, {5, 480, 1001},
        {-1, -1, 1010}, {640, 480, 1005}, {640, -3, 1006}, {-7, 500, 1009},
    };
    for (const auto& c : cases) {
        int32_t x1 = 900;
        int32_t y1 = 900;
        EXPECT_EQ(clip_segment(c.x0, c.y0, SCREEN, x1, y1), c.code) << c.x0 << "," << c.y0;
        EXPECT_EQ(x1, 900);
        EXPECT_EQ(y1, 900);
    }
}

// An end lying on the border still counts as inside and is not moved.
TEST(ClipSegment, EndInsideIsLeftAlone) {
    int32_t x1 = 639;
    int32_t y1 = 0;
    EXPECT_EQ(clip_segment(320, 240, SCREEN, x1, y1), CLIP_INSIDE);
    EXPECT_EQ(x1, 639);
    EXPECT_EQ(y1, 0);
}

// A cut keeps the segment's slope and truncates toward zero. Going left from (320, 240) to (-100,
// 241) crosses x = 0 at y = 240 + 320 / 420 = 240.76, so 240. For (600, 400) to (800, 600), the
// bottom cut gives x = 679, still right of 639, so the end is cut again at x = 639, y = 439.
TEST(ClipSegment, EndOutsideMovesOntoTheBorder) {
    const struct {
        const char* what;
        int32_t x0, y0, x1, y1;
        int32_t want_x, want_y;
    } cases[] = {
        {"right", 320, 240, 700, 240, 639, 240},
        {"left, division truncated toward zero", 320, 240, -100, 241, 0, 240},
        {"below", 320, 240, 320, 900, 320, 479},
        {"above", 100, 100, 300, -100, 200, 0},
        {"right and below, one cut at the bottom", 320, 240, 700, 600, 572, 479},
        {"right and below, second cut at the right", 600, 400, 800, 600, 639, 439},
        {"right and above, second cut", 600, 100, 800, -100, 639, 61},
        {"left and below, second cut", 40, 400, -160, 600, 0, 440},
        {"left and above, second cut", 40, 100, -160, -100, 0, 60},
    };
    for (const auto& c : cases) {
        int32_t x1 = c.x1;
        int32_t y1 = c.y1;
        EXPECT_EQ(clip_segment(c.x0, c.y0, SCREEN, x1, y1), CLIP_MOVED) << c.what;
        EXPECT_EQ(x1, c.want_x) << c.what;
        EXPECT_EQ(y1, c.want_y) << c.what;
    }
}

// The end at INT32_MAX, INT32_MIN must not overflow the slope arithmetic: it lands on the top
// border somewhere right of the start.
TEST(ClipSegment, FarAwayEndsStayDefined) {
    int32_t x1 = INT32_MAX;
    int32_t y1 = INT32_MIN;
    EXPECT_EQ(clip_segment(320, 240, SCREEN, x1, y1), CLIP_MOVED);
    EXPECT_EQ(y1, 0);
    EXPECT_GE(x1, 320);
    EXPECT_LE(x1, 639);
}

// A meeting point is truncated toward zero: y = 1.5 gives 1 and y = -1.5 gives -1. On a miss, ix
// and iy keep their old values. Collinear and zero-length segments are reported as parallel.
TEST(IntersectSegments, Outcomes) {
    const struct {
        const char* what;
        int32_t s[8];
        int32_t code;
        int32_t ix, iy;
    } cases[] = {
        {"crossing diagonals", {0, 0, 10, 10, 0, 10, 10, 0}, SEGMENTS_MEET, 5, 5},
        {"shared end point", {0, 0, 10, 0, 10, 0, 10, 10}, SEGMENTS_MEET, 10, 0},
        {"point truncated toward zero", {0, 0, 10, 3, 5, -5, 5, 5}, SEGMENTS_MEET, 5, 1},
        {"negative point truncated toward zero", {0, 0, -10, -3, -5, -5, -5, 5}, SEGMENTS_MEET, -5, -1},
        {"miss", {0, 0, 1, 1, 5, 0, 5, 10}, SEGMENTS_MISS, 0, 0},
        {"miss beyond the second segment", {0, 0, 10, 10, 20, 0, 20, 5}, SEGMENTS_MISS, 0, 0},
        {"parallel", {0, 0, 10, 0, 0, 5, 10, 5}, SEGMENTS_PARALLEL, 0, 0},
        {"collinear", {0, 0, 10, 0, 5, 0, 20, 0}, SEGMENTS_PARALLEL, 0, 0},
        {"zero length", {3, 3, 3, 3, 0, 0, 10, 10}, SEGMENTS_PARALLEL, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t ix = 0;
        int32_t iy = 0;
        EXPECT_EQ(intersect_segments(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7],
                                     ix, iy),
                  c.code)
            << c.what;
        EXPECT_EQ(ix, c.ix) << c.what;
        EXPECT_EQ(iy, c.iy) << c.what;
    }
}

// The two diagonals of the full int32 square still meet without overflow.
TEST(IntersectSegments, ExtremeCoordinatesAreDefined) {
    int32_t ix = 0;
    int32_t iy = 0;
    EXPECT_EQ(intersect_segments(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX,
                                 INT32_MAX, INT32_MIN, ix, iy),
              SEGMENTS_MEET);
}

// 0 points up (toward negative y), 90 right, 180 down, and the angle grows clockwise. Equal points
// give 0. A hair left of straight up gives 359, not 360, so results stay in 0..359.
TEST(HeadingTowards, CompassDirections) {
    const struct { int32_t ax, ay, bx, by; int32_t heading; } cases[] = {
        {10, 10, 0, 0, 315}, {0, 10, 0, 0, 0},   {5, 5, 5, 5, 0},     {0, 0, 10, 0, 90},
        {0, 0, 0, 10, 180},  {10, 0, 0, 0, 270}, {0, 0, 10, 10, 135}, {0, 0, -10, 10, 225},
        {0, 10, 10, 0, 45},  {0, 0, 1, -1000, 0}, {0, 0, -1, -1000, 359},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(heading_towards(c.ax, c.ay, c.bx, c.by), c.heading)
            << "(" << c.ax << "," << c.ay << ") to (" << c.bx << "," << c.by << ")";
    }
}

// Bearings grow to the left: a target to the right is -90 and one behind is 180.
TEST(RelativeBearing, TargetAroundTheViewer) {
    const struct { const char* what; int32_t tx, ty, heading; int32_t bearing; } cases[] = {
        {"ahead", 0, -10, 0, 0},
        {"right", 10, 0, 0, -90},
        {"behind", 0, 10, 0, 180},
        {"left", -10, 0, 0, 90},
        {"ahead when facing right", 10, 0, 90, 0},
        {"many turns of heading", 0, -10, 360 * 1000, 0},
        {"negative heading", 0, -10, -720, 0},
        {"heading far beyond a turn", 0, -10, INT32_MAX, 127},  // INT32_MAX = 127 mod 360
    };
    for (const auto& c : cases) {
        // The output is preset so that a call that fails to write it would show.
        int32_t out = 12345;
        EXPECT_EQ(relative_bearing(0, 0, c.tx, c.ty, c.heading, out), 0);
        EXPECT_EQ(out, c.bearing) << c.what;
    }
}

// With size 10 and diag 7 around (100, 50), the straight corners sit size away from the centre and
// the slanted ones diag away on each axis, starting at the top.
TEST(ActorOctagon, CornersClockwiseFromTheTop) {
    Point c[8];
    actor_octagon(100, 50, 10, 7, c);
    const Point want[8] = {{100, 40}, {107, 43}, {110, 50}, {107, 57},
                           {100, 60}, {93, 57},  {90, 50},  {93, 43}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c[i].x, want[i].x) << i;
        EXPECT_EQ(c[i].y, want[i].y) << i;
    }
}

TEST(TruncToI32, TowardZeroAndSaturating) {
    EXPECT_EQ(trunc_to_i32(2.9), 2);
    EXPECT_EQ(trunc_to_i32(-2.9), -2);
    EXPECT_EQ(trunc_to_i32(1e300), INT32_MAX);
    EXPECT_EQ(trunc_to_i32(-1e300), INT32_MIN);
}

}  // namespace

namespace {

// Skipping segment tests for boxes that are clearly apart must never hide a
// meeting that intersect_segments would report, near and far from the arena.
TEST(BoxesClearlyApart, NeverHidesAMeeting) {
    // A fixed seed makes every run draw the same segments.
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    // Each call steps the generator and maps its upper bits to a value in -span..span.
    const auto next = [&seed](int32_t span) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int32_t>((seed >> 33) % (2 * static_cast<uint64_t>(span) + 1)) - span;
    };
    int skipped = 0;
    for (int32_t span : {50, 2000, 1 << 20}) {
        for (int i = 0; i < 200000; ++i) {
            const int32_t s[8] = {next(span), next(span), next(span), next(span),
                                  next(span), next(span), next(span), next(span)};
            // Only pairs the box test would skip are checked: none of them may meet.
            if (!boxes_clearly_apart(Rect{s[0], s[1], s[2], s[3]}, Rect{s[4], s[5], s[6], s[7]})) continue;
            ++skipped;
            int32_t ix = 0;
            int32_t iy = 0;
            ASSERT_NE(intersect_segments(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], ix, iy),
                      SEGMENTS_MEET);
        }
    }
    // Guards against a run in which no pair was skipped and nothing was really tested.
    EXPECT_GT(skipped, 0);
}

// A gap of one pixel (10 to 11) is not enough to be apart, but a gap of two is. Corners given the
// wrong way round still work. Boxes millions of pixels out are never reported apart.
TEST(BoxesClearlyApart, TouchingOrFarOutBoxesAreNotSkipped) {
    EXPECT_FALSE(boxes_clearly_apart(Rect{0, 0, 10, 10}, Rect{11, 0, 20, 10}));
    EXPECT_TRUE(boxes_clearly_apart(Rect{0, 0, 10, 10}, Rect{12, 0, 20, 10}));
    EXPECT_TRUE(boxes_clearly_apart(Rect{10, 10, 0, 0}, Rect{20, 10, 12, 0}));
    EXPECT_FALSE(boxes_clearly_apart(Rect{0, 0, 10, 10}, Rect{5, 11, 20, 30}));
    EXPECT_FALSE(boxes_clearly_apart(Rect{0, 0, 10, 10}, Rect{3000000, 0, 3000010, 10}));
}

}  // namespace
