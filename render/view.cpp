#include "render/view.h"

#include <cmath>
#include <limits>

#include "render/raster.h"

namespace {

int32_t saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

enum class Border { TOP, BOTTOM, LEFT, RIGHT };

// Both ends outside: tries one border and, if the segment crosses it, draws
// from the crossing to the end on the inner side of that border.
void draw_from_border(Border border, Point& a, Point& b, const Rect& clip, uint16_t colour,
                      uint8_t* buffer, int32_t pitch) {
    Point from{};
    Point to{};
    switch (border) {
        case Border::TOP: from = {clip.left, clip.top}; to = {clip.right, clip.top}; break;
        case Border::BOTTOM: from = {clip.left, clip.bottom}; to = {clip.right, clip.bottom}; break;
        case Border::LEFT: from = {clip.left, clip.top}; to = {clip.left, clip.bottom}; break;
        case Border::RIGHT: from = {clip.right, clip.top}; to = {clip.right, clip.bottom}; break;
    }
    // Far apart, the two cannot meet: skip the exact test.
    const Rect segment_box{a.x, a.y, b.x, b.y};
    const Rect border_box{from.x, from.y, to.x, to.y};
    if (boxes_clearly_apart(segment_box, border_box)) return;

    Point p{};
    if (intersect_segments(a.x, a.y, b.x, b.y, from.x, from.y, to.x, to.y, p.x, p.y) != SEGMENTS_MEET) {
        return;
    }
    bool pick_a = false;
    switch (border) {
        case Border::TOP: pick_a = a.y > b.y; break;
        case Border::BOTTOM: pick_a = a.y < b.y; break;
        case Border::LEFT: pick_a = a.x > b.x; break;
        case Border::RIGHT: pick_a = a.x < b.x; break;
    }
    // The picked end is cut in place: later borders see it moved.
    Point& end = pick_a ? a : b;
    clip_segment(p.x, p.y, clip, end.x, end.y);
    DrawLine16(p.x, p.y, end.x, end.y, colour, buffer, pitch);
}

// The sine and cosine of every whole-degree turn the view can take, computed
// once with the very expression a point would use, so a look-up gives the
// same bits as the call.
struct TurnTable {
    double sine[361];
    double cosine[361];
};

const TurnTable& turn_table() {
    static const TurnTable table = [] {
        TurnTable t{};
        for (int32_t bearing = -180; bearing <= 180; ++bearing) {
            const double a = (360 - bearing) * world.deg_to_rad;
            t.sine[bearing + 180] = std::sin(a);
            t.cosine[bearing + 180] = std::cos(a);
        }
        return t;
    }();
    return table;
}

// tan(k degrees) for k = 0..89.
struct SlopeTable {
    double tangent[90];
};

const SlopeTable& slope_table() {
    static const SlopeTable table = [] {
        SlopeTable t{};
        for (int k = 0; k < 90; ++k) t.tangent[k] = std::tan(k * PI / 180.0);
        return t;
    }();
    return table;
}

// The whole degrees k of the angle between the vertical and the direction
// (a, b), a > 0, b > 0, when that angle lies clearly inside (k, k + 1):
// then the bearing's own floating-point steps (division, arc tangent,
// scaling, subtraction), which err by less than 1e-13 degrees, floor to the
// same k. The relative margin of 1e-10 on the slope keeps the angle at least
// 1e-10 degrees from a whole degree; for 32-bit coordinates it never comes
// nearer than 2e-8 degrees to 0 or 90. -1 when the angle is too close to a
// whole degree (or exactly on one) to say; the caller then takes the full
// steps itself.
int32_t clear_whole_degrees(double a, double b) {
    if (!(a > 0.0)) return -1;
    const double* t = slope_table().tangent;
    int32_t k = 0;
    for (int32_t step : {64, 32, 16, 8, 4, 2, 1}) {
        if (k + step <= 89 && a >= b * t[k + step]) k += step;
    }
    constexpr double MARGIN = 1e-10;
    if (k > 0 && !(a > b * t[k] * (1.0 + MARGIN))) return -1;
    if (k < 89 && !(a < b * t[k + 1] * (1.0 - MARGIN))) return -1;
    return k;
}

// relative_bearing(0, 0, dx, dy, heading): the heading from (dx, dy) back to
// the origin, turned against the view heading into -180..180. Directions
// clearly between two whole degrees are found by the table above without
// an arc tangent; every other one goes through relative_bearing itself.
int32_t view_bearing(int32_t dx, int32_t dy, int32_t heading) {
    const int32_t k = (dx == 0 || dy == 0) ? -1
                      : clear_whole_degrees(std::fabs(static_cast<double>(dx)), std::fabs(static_cast<double>(dy)));
    if (k < 0) {
        int32_t bearing = 0;
        relative_bearing(0, 0, dx, dy, heading, bearing);
        return bearing;
    }
    // The four quadrants of heading_towards, with its angle d = +-k..k+1.
    int32_t back = 0;
    if (dy < 0) {
        back = dx < 0 ? 179 - k : 180 + k;
    } else {
        back = dx < 0 ? k : 359 - k;
    }
    return static_cast<int32_t>(within_half_turn(540 - int64_t{back} + heading));
}

}  // namespace

void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rect clip, uint16_t colour,
                     uint8_t* buffer, int32_t pitch) {
    Point a{x1, y1};
    Point b{x2, y2};
    if (point_in_rect(clip, a.x, a.y)) {
        clip_segment(a.x, a.y, clip, b.x, b.y);
        DrawLine16(a.x, a.y, b.x, b.y, colour, buffer, pitch);
        return;
    }
    if (point_in_rect(clip, b.x, b.y)) {
        clip_segment(b.x, b.y, clip, a.x, a.y);
        DrawLine16(b.x, b.y, a.x, a.y, colour, buffer, pitch);
        return;
    }
    // Clearly apart from the whole rectangle, the segment meets none of its
    // borders.
    if (boxes_clearly_apart(Rect{a.x, a.y, b.x, b.y}, clip)) return;
    for (Border border : {Border::TOP, Border::BOTTOM, Border::LEFT, Border::RIGHT}) {
        draw_from_border(border, a, b, clip, colour, buffer, pitch);
    }
}

Point ViewPoint(int32_t x, int32_t y, int32_t view_heading) {
    const Actor& player = world.actors[world.player_index];
    // Differences and squares are formed wide (the squares in double, exact
    // below 2^26): the same values as 32-bit arithmetic for every arena
    // point, and no overflow for far-off ones.
    const int64_t dx = int64_t{x} - player.x;
    const int64_t dy = int64_t{y} - player.y;
    const int32_t bearing = view_bearing(saturate(dx), saturate(dy), view_heading);
    const double fx = static_cast<double>(dx);
    const double fy = static_cast<double>(dy);
    const float r = static_cast<float>(std::sqrt(fx * fx + fy * fy));
    // relative_bearing gives -180..180.
    const TurnTable& turn = turn_table();
    const double sine = turn.sine[bearing + 180];
    const double cosine = turn.cosine[bearing + 180];
    return Point{trunc_to_i32(sine * static_cast<double>(r) + 320.0),
                 trunc_to_i32(-cosine * static_cast<double>(r) + 240.0)};
}

void DrawViewSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t view_heading,
                     Rect clip, uint16_t colour, uint8_t* buffer, int32_t pitch) {
    const Point a = ViewPoint(x1, y1, view_heading);
    const Point b = ViewPoint(x2, y2, view_heading);
    DrawClippedLine(a.x, a.y, b.x, b.y, clip, colour, buffer, pitch);
}
