// Lines clipped to a rectangle, and the turning view of the play screen: the
// player at the screen centre (320, 240), its view heading pointing up, one
// arena pixel to one screen pixel.
#pragma once

#include <cstdint>

#include "sim/geometry.h"
#include "sim/world.h"

// Draws the part of the segment that lies inside clip. A segment with both
// ends outside is drawn once from every border it crosses. pitch in bytes;
// clip must lie within the screen.
void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rect clip, uint16_t colour,
                     uint8_t* buffer, int32_t pitch);

// The screen point of the arena point (x, y) seen from the player for a view
// heading; the player is the actor at player_index, which must name a slot
// of the table. Directions are whole degrees and the sums are truncated, so a
// point may land a pixel or two off its exact place; the player's own
// position is always (320, 240).
Point ViewPoint(int32_t x, int32_t y, int32_t view_heading);

// Draws the arena segment (x1, y1)-(x2, y2) in the view.
void DrawViewSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t view_heading,
                     Rect clip, uint16_t colour, uint8_t* buffer, int32_t pitch);
