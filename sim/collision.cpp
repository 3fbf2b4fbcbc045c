#include "sim/collision.h"

namespace {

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
        if (edge_meets_wall(body.corners[e], body.corners[(e + 1) % 8], wall)) return true;
    }
    return false;
}

bool squares_overlap(int64_t ax, int64_t ay, int64_t a_size, int64_t bx, int64_t by, int64_t b_size) {
    const bool on_x = ax - a_size < bx + b_size && bx - b_size < ax + a_size;
    const bool on_y = ay - a_size < by + b_size && by - b_size < ay + a_size;
    return on_x && on_y;
}

bool body_inside_arena(int64_t x, int64_t y, int64_t size) {
    return size < x && x < ARENA_RECT.right - size && size < y && y < ARENA_RECT.bottom - size;
}
