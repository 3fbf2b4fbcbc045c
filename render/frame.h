// Composition of one frame in memory: everything the frame renderer does
// between reading the mouse and showing the frame, so that it can be tested
// and measured without a display.
#pragma once

#include <cstdint>

// Composes the frame for the current GameState into frame (FRAME_BYTES,
// pitch FRAME_PITCH) and turns the player by the mouse's horizontal motion
// mouse_dx, one degree per count. Holds world_mutex while it reads the world.
// Returns 0, touching nothing, once quit_requested is set; 1 otherwise. The
// renderer tests quit_requested before it reads the mouse, too: a quitting
// game reads no device.
int32_t ComposeFrame(uint8_t* frame, int32_t mouse_dx);

// The arena in the player's turning view: boundary, walls, every actor with
// its heading line and shot, and once the level is cleared the portal and
// the notice. pitch in bytes.
void DrawPlayScreen(uint8_t* frame, int32_t pitch);
