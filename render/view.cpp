#include "render/view.h"

#include <cmath>
#include <limits>

#include "render/raster.h"

namespace {

bool inside(const Rect& r, int32_t x, int32_t y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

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

}  // namespace

void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rect clip, uint16_t colour,
                     uint8_t* buffer, int32_t pitch) {
    Point a{x1, y1};
    Point b{x2, y2};
    if (inside(clip, a.x, a.y)) {
        clip_segment(a.x, a.y, clip, b.x, b.y);
        DrawLine16(a.x, a.y, b.x, b.y, colour, buffer, pitch);
        return;
    }
    if (inside(clip, b.x, b.y)) {
        clip_segment(b.x, b.y, clip, a.x, a.y);
        DrawLine16(b.x, b.y, a.x, a.y, colour, buffer, pitch);
        return;
    }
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
    int32_t bearing = 0;
    relative_bearing(0, 0, saturate(dx), saturate(dy), view_heading, bearing);
    const double fx = static_cast<double>(dx);
    const double fy = static_cast<double>(dy);
    const float r = static_cast<float>(std::sqrt(fx * fx + fy * fy));
    const double a = (360 - bearing) * world.deg_to_rad;
    return Point{trunc_to_i32(std::sin(a) * static_cast<double>(r) + 320.0),
                 trunc_to_i32(-std::cos(a) * static_cast<double>(r) + 240.0)};
}

void DrawViewSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t view_heading,
                     Rect clip, uint16_t colour, uint8_t* buffer, int32_t pitch) {
    const Point a = ViewPoint(x1, y1, view_heading);
    const Point b = ViewPoint(x2, y2, view_heading);
    DrawClippedLine(a.x, a.y, b.x, b.y, clip, colour, buffer, pitch);
}
