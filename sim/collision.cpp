/*
 * Tests a moving body against walls, other bodies and the arena border, and a line against the
 * wall table. body_at builds the octagon and its box once, so body_meets_wall can drop far walls
 * by box before crossing each of the eight edges with the four wall sides through
 * intersect_segments.
 */
#include "sim/collision.h"

#include <algorithm>

namespace {

// Only SEGMENTS_MEET counts; an edge lying along a side comes back as parallel, which is no
// meeting here.
bool edge_meets_wall(Point p, Point q, const Rect& w) {
    // The sides in this order: top, bottom, left, right.
    const Point sides[4][2] = {
        {{w.left, w.top}, {w.right, w.top}},
        {{w.left, w.bottom}, {w.right, w.bottom}},
        {{w.left, w.top}, {w.left, w.bottom}},
        {{w.right, w.top}, {w.right, w.bottom}},
    };
    for (const auto& side : sides) {
        int32_t ix = 0;
        int32_t iy = 0;
        if (intersect_segments(p.x, p.y, q.x, q.y, side[0].x, side[0].y, side[1].x, side[1].y,
                               ix, iy) == SEGMENTS_MEET) {
            return true;
        }
    }
    return false;
}

}  // namespace

Body body_at(int32_t x, int32_t y, uint32_t size, int32_t diag) {
    Body body{};
    actor_octagon(x, y, size, diag, body.corners);
    const Point* c = body.corners;
    body.box = Rect{c[0].x, c[0].y, c[0].x, c[0].y};
    // Corners 1 to 7 widen the box set from corner 0: at (100, 100) with size 10 and diag 7 it
    // spans 90..110 on both axes.
    for (int i = 1; i < 8; ++i) {
        if (c[i].x < body.box.left) body.box.left = c[i].x;
        if (c[i].x > body.box.right) body.box.right = c[i].x;
        if (c[i].y < body.box.top) body.box.top = c[i].y;
        if (c[i].y > body.box.bottom) body.box.bottom = c[i].y;
    }
    return body;
}

bool body_meets_wall(const Body& body, const Rect& wall) {
    // Most walls are far away: no edge can meet them.
    if (boxes_clearly_apart(body.box, wall)) return false;
    for (int e = 0; e < 8; ++e) {
        // (e + 1) % 8 closes the ring, joining corner 7 back to corner 0.
        if (edge_meets_wall(body.corners[e], body.corners[(e + 1) % 8], wall)) return true;
    }
    return false;
}

bool squares_overlap(int64_t ax, int64_t ay, int64_t a_size, int64_t bx, int64_t by, int64_t b_size) {
    // Centres 10 apart with half-extents 5 and 5 give 5 < 5, which is false, so touching squares
    // do not overlap.
    const bool on_x = ax - a_size < bx + b_size && bx - b_size < ax + a_size;
    const bool on_y = ay - a_size < by + b_size && by - b_size < ay + a_size;
    return on_x && on_y;
}

bool body_inside_arena(int64_t x, int64_t y, int64_t size) {
    return size < x && x < ARENA_RECT.right - size && size < y && y < ARENA_RECT.bottom - size;
}

bool line_clear_of_walls(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t w = 0; w <= world.last_wall; ++w) {
        const Rect& r = world.walls[w];
        // Tested first because a segment wholly inside a wall crosses none of its sides.
        if (point_in_rect(r, x0, y0) || point_in_rect(r, x1, y1)) return false;
        // Skips walls whose box misses the segment's box; min and max let a wall's corners come in
        // either order.
        if (std::max(r.left, r.right) < std::min(x0, x1) || std::min(r.left, r.right) > std::max(x0, x1) ||
            std::max(r.top, r.bottom) < std::min(y0, y1) || std::min(r.top, r.bottom) > std::max(y0, y1)) {
            continue;
        }
        const int32_t sides[4][4] = {{r.left, r.top, r.right, r.top},
                                     {r.left, r.bottom, r.right, r.bottom},
                                     {r.left, r.top, r.left, r.bottom},
                                     {r.right, r.top, r.right, r.bottom}};
        for (const auto& s : sides) {
            int32_t ix = 0;
            int32_t iy = 0;
            if (intersect_segments(x0, y0, x1, y1, s[0], s[1], s[2], s[3], ix, iy) == SEGMENTS_MEET) return false;
        }
    }
    return true;
}
