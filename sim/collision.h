// The movement step's tests of a body against the walls, the other bodies
// and the arena border. The level checker asks the same questions of a
// level's starting positions, so that it says what the game will do.
#pragma once

#include <cstdint>

#include "sim/geometry.h"
#include "sim/world.h"

// An actor's octagon at some position, with its bounding box.
struct Body {
    Point corners[8];
    Rect box;
};

Body body_at(int32_t x, int32_t y, uint32_t size, int32_t diag);

// True when an edge of the body's octagon meets a side of the wall; a body
// wholly inside a wall meets no side (the centre test catches that).
bool body_meets_wall(const Body& body, const Rect& wall);

// True when the squares of half-extent a_size and b_size around the two
// centres overlap; squares that only touch do not.
bool squares_overlap(int64_t ax, int64_t ay, int64_t a_size, int64_t bx, int64_t by, int64_t b_size);

// True when a body of this size at (x, y) lies where a move may take it:
// strictly inside the arena by its size on every side.
bool body_inside_arena(int64_t x, int64_t y, int64_t size);

// True when no wall stands between two points: the segment meets no wall
// side and neither end lies in a wall. A shot stops at the first wall side
// it meets, so this is whether one point can hit the other.
bool line_clear_of_walls(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
