// The shot phase skips walls and actors that cannot meet a shot. This test
// shows on many near misses, odd walls and huge coordinates that skipping
// changes no end point and no hit: it compares the phase with a plain
// version that tests every wall side and every outline edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "sim/geometry.h"
#include "sim/shots.h"
#include "sim/wide_math.h"
#include "support/world_fixture.h"

namespace {

int64_t length_to(Point e, int64_t x, int64_t y) { return std::abs(e.x - x) + std::abs(e.y - y); }

// Every side of every wall, no skipping.
void plain_wall_cuts(Point s, Point& e) {
    for (int32_t w = 0; w <= world.last_wall; ++w) {
        const Rect& r = world.walls[w];
        for (int32_t v : {r.top, r.bottom}) {
            if (e.y == s.y || (int64_t{e.y} - v < 0) == (int64_t{s.y} - v < 0)) continue;
            const int32_t cx =
                wrap_to_i32(s.x, wide_mul_div(int64_t{e.x} - s.x, int64_t{v} - s.y, int64_t{e.y} - s.y));
            if (r.left <= cx && cx <= r.right && length_to(e, s.x, s.y) >= length_to(e, cx, v)) {
                e = Point{cx, v};
            }
        }
        for (int32_t v : {r.left, r.right}) {
            if (e.x == s.x || (int64_t{e.x} - v < 0) == (int64_t{s.x} - v < 0)) continue;
            const int32_t cy =
                wrap_diff_to_i32(s.y, wide_mul_div(int64_t{s.y} - e.y, int64_t{s.x} - v, int64_t{s.x} - e.x));
            if (r.top <= cy && cy <= r.bottom && length_to(e, s.x, s.y) >= length_to(e, v, cy)) {
                e = Point{v, cy};
            }
        }
    }
}

// Every edge of every other outline, no skipping. Returns the slot hit or -1.
int32_t plain_actor_cuts(int32_t shooter, Point s, Point& e) {
    int32_t hit = -1;
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == shooter) continue;
        const Actor& t = world.actors[d];
        Point c[8];
        actor_octagon(t.x, t.y, t.size, t.diag, c);
        for (int i = 0; i < 8; ++i) {
            int32_t mx = 0;
            int32_t my = 0;
            if (intersect_segments(c[i].x, c[i].y, c[(i + 1) % 8].x, c[(i + 1) % 8].y, s.x, s.y, e.x,
                                   e.y, mx, my) != SEGMENTS_MEET) {
                continue;
            }
            if (length_to(e, s.x, s.y) >= length_to(e, mx, my)) e = Point{mx, my};
            hit = d;
        }
    }
    return hit;
}

class ShotSkipping : public PlayingWorld {
protected:
    std::mt19937 rng{20240611};
    int32_t uniform(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); }

    // One shooter in slot 0 and targets strewn close to its line of fire:
    // at an offset from the line near the outline's reach, so that many
    // shots graze an outline or just miss it.
    // Only actors and walls are set anew: the shot phase reads nothing else
    // that changes.
    void build(int32_t scale) {
        Actor& a = place_actor(0, uniform(-scale, scale), uniform(-scale, scale), uniform(0, 359), 0,
                               uniform(7, 30), uniform(0, 3 * scale));
        a.fire_request = 1;
        const double h = a.heading * world.deg_to_rad;
        world.last_actor = uniform(1, 12);
        for (int32_t d = 1; d <= world.last_actor; ++d) {
            const int32_t size = uniform(7, 40);
            Actor& t = place_actor(d, 0, 0, 0, 0, size);
            if (uniform(0, 4) == 0) t.diag = uniform(-50, 50);  // as after a cheat key
            const int32_t reach = std::max(size, static_cast<int32_t>(std::abs(t.diag) * 1.4143));
            const double along = uniform(-scale / 4, 3 * scale);
            const double across = uniform(-reach - 4, reach + 4);
            t.x = trunc_to_i32(a.x + std::sin(h) * along + std::cos(h) * across);
            t.y = trunc_to_i32(a.y - std::cos(h) * along + std::sin(h) * across);
        }
        world.last_wall = uniform(-1, 6);
        for (int32_t w = 0; w <= world.last_wall; ++w) {
            // Walls around points of the line of fire; some thin, some with
            // their sides the wrong way round, some with a side through the
            // shooter's centre.
            const double along = uniform(-scale / 4, 3 * scale);
            const int32_t x = trunc_to_i32(a.x + std::sin(h) * along) + uniform(-8, 8);
            const int32_t y = trunc_to_i32(a.y - std::cos(h) * along) + uniform(-8, 8);
            const int32_t reach = scale / 8 + 1;
            Rect& r = world.walls[w];
            r = Rect{x - uniform(-reach, reach), y - uniform(-reach, reach), x + uniform(-reach, reach),
                     y + uniform(-reach, reach)};
            switch (uniform(0, 7)) {
                case 0: r.top = a.y; break;
                case 1: r.right = a.x; break;
                case 2: r.left = r.right; break;
                default: break;
            }
        }
    }
};

TEST_F(ShotSkipping, ChangesNoEndPointAndNoHit) {
    for (int32_t scale : {640, 5000, 1 << 20, 1 << 26}) {
        for (int round = 0; round < 3000; ++round) {
            build(scale);
            const Actor& a = world.actors[0];
            Point s{a.x, a.y};
            const double h = a.heading * world.deg_to_rad;
            Point e{trunc_to_i32(a.x + std::sin(h) * a.range), trunc_to_i32(a.y - std::cos(h) * a.range)};
            clip_segment(s.x, s.y, ARENA_RECT, e.x, e.y);
            plain_wall_cuts(s, e);
            const int32_t hit = plain_actor_cuts(0, s, e);
            uint32_t sizes[ACTOR_TABLE_SIZE];
            for (int32_t d = 0; d <= world.last_actor; ++d) sizes[d] = world.actors[d].size;
            if (hit >= 0) sizes[hit] -= 1;

            RunShotPhase();
            const std::string what = "scale " + std::to_string(scale) + " round " + std::to_string(round);
            ASSERT_EQ(a.shot_x, e.x) << what;
            ASSERT_EQ(a.shot_y, e.y) << what;
            for (int32_t d = 0; d <= world.last_actor; ++d) ASSERT_EQ(world.actors[d].size, sizes[d]) << what;
        }
    }
}

}  // namespace
