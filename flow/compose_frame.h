// The world's side of one frame: what the frame renderer does between
// reading the mouse and showing the frame, so that it can be tested and
// measured without a display.
#pragma once

#include <cstdint>

// With world_mutex held: takes the menu field's step the tick asked for,
// composes the frame for the current GameState into frame (FRAME_BYTES,
// pitch FRAME_PITCH), then turns the player by the mouse's horizontal motion
// mouse_dx, one degree per count. Returns 0, touching nothing, once
// quit_requested is set; 1 otherwise. The renderer tests quit_requested
// before it reads the mouse, too: a quitting game reads no device.
int32_t ComposeFrame(uint8_t* frame, int32_t mouse_dx);
