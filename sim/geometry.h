// Small pure functions shared by the tick, the shots and the drawing:
// an actor's size, segment clipping and intersection, headings and bearings.
// Integer steps are exact for every value a level can hold and defined for
// any value at all (wide intermediates instead of 32-bit overflow).
#pragma once

#include <cstdint>

#include "sim/world.h"

struct Point {
    int32_t x;
    int32_t y;
};

// Inclusive on all four sides.
bool point_in_rect(const Rect& r, int64_t x, int64_t y);

// |v|, for any v but the least 64-bit value.
inline int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

// Within a million or so (2^20) either way: small enough that the
// single-precision steps of intersect_segments err by less than a pixel, so
// tests that skip work near such values change no result.
constexpr int64_t MODERATE_LIMIT = int64_t{1} << 20;
inline bool moderate(int64_t v) { return -MODERATE_LIMIT <= v && v <= MODERATE_LIMIT; }

// Headings are whole degrees, 0 (up) to 359. A turn corrects a heading by
// one full turn at most, and only across the bound the turn heads for: a
// heading from a level may lie anywhere in 32 bits and is not brought into
// range by more than that. Both take the sum formed wide: a turn of less
// than 360 degrees from any 32-bit heading comes back within 32 bits.
constexpr int64_t FULL_TURN = 360;
constexpr int64_t LAST_HEADING = 359;
// heading - 360 when it lies above last, else heading.
int64_t turned_back_above(int64_t heading, int64_t last = LAST_HEADING);
// heading + 360 when it lies below 0, else heading.
int64_t turned_on_below_zero(int64_t heading);

// v brought into -180..180 by whole turns (180 stays, -180 stays): the
// same as adding or subtracting 360 while outside, without the loop.
int64_t within_half_turn(int64_t v);

// Truncation toward zero of a whole sum formed in double precision; values
// beyond the 32-bit range (or NaN) saturate instead of being undefined.
int32_t trunc_to_i32(double value);

// Stores n as the size and floor(sqrt(2) * n * 0.5) as diag.
void set_actor_size(Actor& actor, int32_t n);

// Results of clip_segment.
constexpr int32_t CLIP_INSIDE = 0;   // the end was inside: nothing changed
constexpr int32_t CLIP_MOVED = 4;    // the end was moved onto the border
constexpr int32_t CLIP_START_OUTSIDE = 1000;  // + the start's region code
// Returned for an end code the region codes never take; the published form
// of the routine names this answer, but no input reaches it.
constexpr int32_t CLIP_NO_SUCH_CODE = 5;

// Moves the end (x1, y1) of the segment from (x0, y0) onto the border of rect
// when it lies outside; the start must lie inside.
int32_t clip_segment(int32_t x0, int32_t y0, Rect rect, int32_t& x1, int32_t& y1);

// Results of intersect_segments.
constexpr int32_t SEGMENTS_MEET = 0;
constexpr int32_t SEGMENTS_MISS = 1;
constexpr int32_t SEGMENTS_PARALLEL = 2;

// Meets the segment (x1, y1)-(x2, y2) with (x3, y3)-(x4, y4); on a meeting
// (ends that touch count) writes the point on the first segment.
int32_t intersect_segments(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                           int32_t& ix, int32_t& iy);

// Heading in 0..359 (0 up, 90 right) of the direction from A to B.
int32_t heading_towards(int32_t ax, int32_t ay, int32_t bx, int32_t by);

// Stores in out the bearing of a target relative to a heading, in -180..180:
// a positive value means the target lies counter-clockwise of the heading.
// The result is always 0 and tells nothing; it is kept because the routine's
// published form returns 0, as the game's other stores do.
int32_t relative_bearing(int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t heading,
                         int32_t& out);

// True when two boxes (each given by two opposite corners) lie more than a
// pixel apart and every coordinate is moderate (within a million), so that
// no segment inside one can meet a segment inside the other, not even by the
// single-precision rounding of intersect_segments: callers may skip those
// tests without changing any result.
bool boxes_clearly_apart(Rect a, Rect b);

// The eight corners of an actor's octagon at (x, y), clockwise from the top;
// corner i is joined to corner i + 1 and the last to the first.
void actor_octagon(int32_t x, int32_t y, uint32_t size, int32_t diag, Point corners[8]);
