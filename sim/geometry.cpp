/*
 * Does the arena's plane geometry in whole pixels and whole degrees. clip_segment sorts each end
 * into a region code and cuts an outside end along one or two sides through the four cut helpers,
 * which form each quotient in wide arithmetic. intersect_segments takes its cross products in 128
 * bits and only the final ratios in floating point. heading_towards feeds relative_bearing, which
 * folds its sum with within_half_turn.
 */
#include "sim/geometry.h"

#include <cmath>
#include <limits>

#include "sim/wide_math.h"

namespace {

// Each axis gives 2 before the low side, 1 past the high side and 0 within, with x weighted by 4:
// right of and below the rect gives 4 + 1 = 5.
int32_t region_code(int32_t x, int32_t y, const Rect& rect) {
    const int32_t x_code = x < rect.left ? 2 : (x > rect.right ? 1 : 0);
    const int32_t y_code = y < rect.top ? 2 : (y > rect.bottom ? 1 : 0);
    return x_code * 4 + y_code;
}

// The four cuts of clip_segment, each from the end (X, Y) as passed in.
void cut_below(int32_t x0, int32_t y0, const Rect& r, int32_t X, int32_t Y, int32_t& x1, int32_t& y1) {
    // The end moves to where the line crosses the bottom, offset from x0 by (X - x0) scaled by
    // (bottom - y0) / (Y - y0): from (0, 0) to (10, 20) with bottom 10, x1 is 5.
    y1 = r.bottom;
    x1 = wrap_to_i32(x0, wide_mul_div(int64_t{X} - x0, int64_t{r.bottom} - y0, int64_t{Y} - y0));
}

void cut_above(int32_t x0, int32_t y0, const Rect& r, int32_t X, int32_t Y, int32_t& x1, int32_t& y1) {
    y1 = r.top;
    x1 = wrap_to_i32(x0, wide_mul_div(int64_t{X} - x0, int64_t{y0} - r.top, int64_t{y0} - Y));
}

void cut_right(int32_t x0, int32_t y0, const Rect& r, int32_t X, int32_t Y, int32_t& x1, int32_t& y1) {
    x1 = r.right;
    y1 = wrap_diff_to_i32(y0, wide_mul_div(int64_t{y0} - Y, int64_t{r.right} - x0, int64_t{X} - x0));
}

void cut_left(int32_t x0, int32_t y0, const Rect& r, int32_t X, int32_t Y, int32_t& x1, int32_t& y1) {
    x1 = r.left;
    y1 = wrap_diff_to_i32(y0, wide_mul_div(int64_t{y0} - Y, int64_t{x0} - r.left, int64_t{x0} - X));
}

}  // namespace

bool point_in_rect(const Rect& r, int64_t x, int64_t y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

int64_t turned_back_above(int64_t heading, int64_t last) { return heading > last ? heading - FULL_TURN : heading; }

int64_t turned_on_below_zero(int64_t heading) { return heading < 0 ? heading + FULL_TURN : heading; }

int64_t within_half_turn(int64_t v) {
    // Removes all the needed turns at once, rounding up: 541 takes (541 - 180 + 359) / 360 = 2
    // turns to -179, while 540 takes one to 180.
    if (v > 180) v -= FULL_TURN * ((v - 180 + 359) / FULL_TURN);
    if (v < -180) v += FULL_TURN * ((-180 - v + 359) / FULL_TURN);
    return v;
}

int32_t trunc_to_i32(double value) {
    if (!(value == value)) return 0;  // NaN
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

void set_actor_size(Actor& actor, int32_t n) {
    actor.size = static_cast<uint32_t>(n);
    // For n = 10, sqrt(2) * 5 = 7.07 floors to 7, the offset of the octagon's diagonal corners.
    actor.diag = trunc_to_i32(std::floor(std::sqrt(2.0) * n * 0.5));
}

int32_t clip_segment(int32_t x0, int32_t y0, Rect rect, int32_t& x1, int32_t& y1) {
    const int32_t start_code = region_code(x0, y0, rect);
    if (start_code != 0) return CLIP_START_OUTSIDE + start_code;
    const int32_t end_code = region_code(x1, y1, rect);
    if (end_code == 0) return CLIP_INSIDE;

    // The start is inside and the end outside, so no divisor below is zero.
    const int32_t X = x1;
    const int32_t Y = y1;
    switch (end_code) {
        case 1: cut_below(x0, y0, rect, X, Y, x1, y1); break;
        case 2: cut_above(x0, y0, rect, X, Y, x1, y1); break;
        case 4: cut_right(x0, y0, rect, X, Y, x1, y1); break;
        case 8: cut_left(x0, y0, rect, X, Y, x1, y1); break;
        // In a corner region the horizontal cut may land beyond a side: rect 0..10, start (5, 5),
        // end (20, 11) cuts the bottom at x about 17, past 10, so the right cut gives (10, 7).
        case 5:
            cut_below(x0, y0, rect, X, Y, x1, y1);
            if (x1 > rect.right) cut_right(x0, y0, rect, X, Y, x1, y1);
            break;
        case 6:
            cut_above(x0, y0, rect, X, Y, x1, y1);
            if (x1 > rect.right) cut_right(x0, y0, rect, X, Y, x1, y1);
            break;
        case 9:
            cut_below(x0, y0, rect, X, Y, x1, y1);
            if (x1 < rect.left) cut_left(x0, y0, rect, X, Y, x1, y1);
            break;
        case 10:
            cut_above(x0, y0, rect, X, Y, x1, y1);
            if (x1 < rect.left) cut_left(x0, y0, rect, X, Y, x1, y1);
            break;
        default: return CLIP_NO_SUCH_CODE;  // unreachable: see region_code
    }
    return CLIP_MOVED;
}

int32_t intersect_segments(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                           int32_t& ix, int32_t& iy) {
    // Products of two 32-bit differences need more than 64 bits in the worst case.
    const Wide128 den = wide_sub(wide_product(int64_t{x1} - x2, int64_t{y4} - y3),
                                 wide_product(int64_t{y1} - y2, int64_t{x4} - x3));
    if (wide_is_zero(den)) return SEGMENTS_PARALLEL;
    const Wide128 tn = wide_sub(wide_product(int64_t{x1} - x3, int64_t{y4} - y3),
                                wide_product(int64_t{y1} - y3, int64_t{x4} - x3));
    const Wide128 un = wide_sub(wide_product(int64_t{x1} - x2, int64_t{y1} - y3),
                                wide_product(int64_t{y1} - y2, int64_t{x1} - x3));
    const double den_value = wide_to_double(den);
    // t places the meeting on the first segment and u on the second, each within 0..1; (0, 0)-(10,
    // 0) against (5, -5)-(5, 5) gives den -100 and tn = un = -50, so t = u = 0.5.
    const float t = static_cast<float>(wide_to_double(tn) / den_value);
    const float u = static_cast<float>(wide_to_double(un) / den_value);
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return SEGMENTS_MISS;
    ix = trunc_to_i32(x1 + (static_cast<double>(x2) - x1) * static_cast<double>(t));
    iy = trunc_to_i32(y1 + (static_cast<double>(y2) - y1) * static_cast<double>(t));
    return SEGMENTS_MEET;
}

int32_t heading_towards(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    // From minus to: the angle is measured back from B's side.
    const double dx = static_cast<double>(ax) - bx;
    const double dy = static_cast<double>(ay) - by;
    // Straight left or right: B to the left of A (dx > 0) is 270; equal points give 0.
    if (dy == 0.0) {
        if (dx > 0.0) return 270;
        if (dx < 0.0) return 90;
        return 0;
    }
    const double d = std::atan(dx / dy) * 180.0 / PI;
    // atan spans only a half turn, so the signs pick the half: B at (10, 10) from A at (0, 0) has
    // dx = dy = -10, atan 45, and 180 - 45 = 135.
    if (dy < 0.0) return static_cast<int32_t>(std::floor(180.0 - d));
    if (dx <= 0.0) return static_cast<int32_t>(std::floor(-d));
    return static_cast<int32_t>(std::floor(360.0 - d));
}

int32_t relative_bearing(int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t heading,
                         int32_t& out) {
    const int32_t back = heading_towards(tx, ty, x0, y0);
    // Origin (0, 0), heading 0 and target (10, 0) give back 270 and 540 - 270 = 270, folded to
    // -90; a target straight ahead folds 360 to 0.
    out = static_cast<int32_t>(within_half_turn(540 - int64_t{back} + heading));
    return 0;
}

bool boxes_clearly_apart(Rect a, Rect b) {
    // Near the ends of a segment the rounded t and u can accept a meeting a
    // fraction of a pixel beyond the true end: 6e-8 of a length below 3e6.
    for (int32_t v : {a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom}) {
        // A coordinate beyond the moderate range answers false, so the caller runs the full test.
        if (!moderate(v)) return false;
    }
    const auto lo = [](int32_t p, int32_t q) { return p < q ? p : q; };
    const auto hi = [](int32_t p, int32_t q) { return p < q ? q : p; };
    // The gap must exceed one pixel: a right side at 10 against a left side at 12 is apart (11 <
    // 12), at 11 it is not.
    return hi(a.left, a.right) + 1 < lo(b.left, b.right) ||
           hi(b.left, b.right) + 1 < lo(a.left, a.right) ||
           hi(a.top, a.bottom) + 1 < lo(b.top, b.bottom) ||
           hi(b.top, b.bottom) + 1 < lo(a.top, a.bottom);
}

void actor_octagon(int32_t x, int32_t y, uint32_t size, int32_t diag, Point corners[8]) {
    const int64_t s = size;
    const auto at = [](int64_t px, int64_t py) {
        return Point{static_cast<int32_t>(px), static_cast<int32_t>(py)};
    };
    corners[0] = at(x, y - s);
    corners[1] = at(int64_t{x} + diag, int64_t{y} - diag);
    corners[2] = at(x + s, y);
    corners[3] = at(int64_t{x} + diag, int64_t{y} + diag);
    corners[4] = at(x, y + s);
    corners[5] = at(int64_t{x} - diag, int64_t{y} + diag);
    corners[6] = at(x - s, y);
    corners[7] = at(int64_t{x} - diag, int64_t{y} - diag);
}
