#include "sim/shots.h"

#include <cmath>
#include <cstdint>

#include "sim/geometry.h"
#include "sim/wide_math.h"
#include "sim/world.h"

namespace {


constexpr int32_t SHOT_COOLDOWN_TICKS = 6;

int64_t smaller(int64_t p, int64_t q) { return p < q ? p : q; }
int64_t larger(int64_t p, int64_t q) { return p < q ? q : p; }

// The shot's length as the cuts measure it: the sum of the axis distances.
int64_t axis_distance(Point a, int64_t bx, int64_t by) {
    return magnitude(a.x - bx) + magnitude(a.y - by);
}

// Cuts the shot S-E at the horizontal side y = v, left..right, when it crosses
// it. The crossing lies between S and E, so it always fits in 32 bits; the
// division cannot be by zero, since a crossing needs E.y != S.y.
void cut_at_horizontal_side(Point s, Point& e, int32_t v, int32_t left, int32_t right) {
    if ((int64_t{e.y} - v < 0) == (int64_t{s.y} - v < 0)) return;
    // The product needs more than 64 bits in the worst case.
    const int32_t cx = wrap_to_i32(s.x, wide_mul_div(int64_t{e.x} - s.x, int64_t{v} - s.y, int64_t{e.y} - s.y));
    if (cx < left || cx > right) return;
    if (axis_distance(e, s.x, s.y) >= axis_distance(e, cx, v)) e = Point{cx, v};
}

// The same for the vertical side x = v, top..bottom.
void cut_at_vertical_side(Point s, Point& e, int32_t v, int32_t top, int32_t bottom) {
    if ((int64_t{e.x} - v < 0) == (int64_t{s.x} - v < 0)) return;
    const int32_t cy = wrap_diff_to_i32(s.y, wide_mul_div(int64_t{s.y} - e.y, int64_t{s.x} - v, int64_t{s.x} - e.x));
    if (cy < top || cy > bottom) return;
    if (axis_distance(e, s.x, s.y) >= axis_distance(e, v, cy)) e = Point{v, cy};
}

// Every accepted crossing lies on a side and inside the box spanned by S and
// E, so a wall whose box does not meet that box cannot cut the shot.
bool wall_off_the_shot(Point s, Point e, const Rect& w) {
    return larger(w.left, w.right) < smaller(s.x, e.x) || smaller(w.left, w.right) > larger(s.x, e.x) ||
           larger(w.top, w.bottom) < smaller(s.y, e.y) || smaller(w.top, w.bottom) > larger(s.y, e.y);
}

// Every crossing shortens the shot, so after all walls E is the nearest one.
void cut_at_walls(Point s, Point& e) {
    for (int32_t w = 0; w <= world.last_wall; ++w) {
        const Rect& wall = world.walls[w];
        if (wall_off_the_shot(s, e, wall)) continue;
        if (e.y != s.y) {
            cut_at_horizontal_side(s, e, wall.top, wall.left, wall.right);
            cut_at_horizontal_side(s, e, wall.bottom, wall.left, wall.right);
        }
        if (e.x != s.x) {
            cut_at_vertical_side(s, e, wall.left, wall.top, wall.bottom);
            cut_at_vertical_side(s, e, wall.right, wall.top, wall.bottom);
        }
    }
}

// The shot as the outline test sees it, worked out again whenever E moves.
struct ShotSpan {
    Point s;
    Point e;
    bool moderate;  // every coordinate within a million
    int64_t min_x, max_x, min_y, max_y;
    int64_t dx, dy;
    double length_squared;
};

ShotSpan span_of(Point s, Point e) {
    ShotSpan span{};
    span.s = s;
    span.e = e;
    span.moderate = moderate(s.x) && moderate(s.y) && moderate(e.x) && moderate(e.y);
    span.min_x = smaller(s.x, e.x);
    span.max_x = larger(s.x, e.x);
    span.min_y = smaller(s.y, e.y);
    span.max_y = larger(s.y, e.y);
    span.dx = int64_t{e.x} - s.x;
    span.dy = int64_t{e.y} - s.y;
    // In doubles: a shot far outside the arena would overflow 64-bit squares.
    const auto dx = static_cast<double>(span.dx);
    const auto dy = static_cast<double>(span.dy);
    span.length_squared = dx * dx + dy * dy;
    return span;
}

// True when no edge of the target's outline can meet the shot, so its eight
// segment tests may be skipped without changing any result. A meeting that
// intersect_segments accepts is a point of the shot's line that lies within
// a fraction of a pixel of an edge and of the shot (its rounded t and u err
// by less than 1e-7 of lengths below 7e6 when every value is moderate). The
// outline lies within R = max(size, diag * sqrt(2)) of the centre, so a
// centre more than R + 2 from the box spanned by the shot, or from the
// shot's line, rules out every meeting.
bool outline_out_of_reach(const ShotSpan& shot, const Actor& t) {
    if (!shot.moderate || !moderate(t.x) || !moderate(t.y) || !moderate(t.size) || !moderate(t.diag)) {
        return false;
    }
    // ceil(|diag| * 1.414214) >= |diag| * sqrt(2), in integers.
    const int64_t diag_reach = (magnitude(t.diag) * 1414214 + 999999) / 1000000;
    const int64_t reach = larger(diag_reach, t.size) + 2;
    if (t.x + reach < shot.min_x || t.x - reach > shot.max_x || t.y + reach < shot.min_y ||
        t.y - reach > shot.max_y) {
        return true;
    }
    // Exact in doubles at these magnitudes but for the last rounding of the
    // squares, which the margin covers many times over.
    const auto cross =
        static_cast<double>(shot.dx * (int64_t{t.y} - shot.s.y) - shot.dy * (int64_t{t.x} - shot.s.x));
    const auto r = static_cast<double>(reach);
    return cross * cross > r * r * shot.length_squared;
}

// Meets the shot with every other actor's outline, shortening it at every
// meeting, so the actor met last is the one the shot reaches first. Returns
// its slot, or -1.
int32_t cut_at_actors(int32_t shooter, Point s, Point& e) {
    int32_t hit = -1;
    ShotSpan span = span_of(s, e);
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == shooter) continue;
        const Actor& target = world.actors[d];
        if (outline_out_of_reach(span, target)) continue;
        Point corners[8];
        actor_octagon(target.x, target.y, target.size, target.diag, corners);
        for (int i = 0; i < 8; ++i) {
            const Point p = corners[i];
            const Point q = corners[(i + 1) % 8];
            int32_t mx = 0;
            int32_t my = 0;
            if (intersect_segments(p.x, p.y, q.x, q.y, s.x, s.y, e.x, e.y, mx, my) != SEGMENTS_MEET) {
                continue;
            }
            if (axis_distance(e, s.x, s.y) >= axis_distance(e, mx, my)) e = Point{mx, my};
            hit = d;
        }
        span = span_of(s, e);
    }
    return hit;
}

// One shot takes one point; an actor already below 7 waits for removal and
// takes none, and the player takes none in cheat mode.
void damage(int32_t target) {
    if (target == world.player_index && world.cheat_mode != 0) return;
    Actor& t = world.actors[target];
    if (t.size < DESTROYED_BELOW_SIZE) return;
    set_actor_size(t, static_cast<int32_t>(t.size - 1));
}

void fire(int32_t shooter) {
    Actor& a = world.actors[shooter];
    a.fire_cooldown = SHOT_COOLDOWN_TICKS;
    a.shot_visible = 1;
    const double h = a.heading * world.deg_to_rad;
    a.shot_x = trunc_to_i32(a.x + std::sin(h) * a.range);
    a.shot_y = trunc_to_i32(a.y - std::cos(h) * a.range);
    const int32_t clip = clip_segment(a.x, a.y, ARENA_RECT, a.shot_x, a.shot_y);
    if (clip != CLIP_INSIDE && clip != CLIP_MOVED) {
        // A shooter outside the arena: the shot is called off, but its ray
        // still runs, uncut by the border.
        a.fire_request = 0;
        a.fire_cooldown = 0;
        a.shot_visible = 0;
    }
    const Point s{a.x, a.y};
    Point e{a.shot_x, a.shot_y};
    cut_at_walls(s, e);
    const int32_t target = cut_at_actors(shooter, s, e);
    a.shot_x = e.x;
    a.shot_y = e.y;
    if (target >= 0) damage(target);
}

}  // namespace

void RunShotPhase() {
    // Every test uses the positions of the previous tick: nothing has moved yet.
    for (int32_t h = 0; h <= world.last_actor; ++h) {
        Actor& a = world.actors[h];
        if (a.fire_request != 1 || a.fire_cooldown != 0) {
            if (a.fire_cooldown > 0) {
                a.fire_cooldown -= 1;
                a.shot_visible = 0;
            }
            continue;
        }
        fire(h);
    }
}
