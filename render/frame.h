// Drawing of one frame in memory from the world as it stands: the page of
// the current GameState and, during play, the hit points. It only reads the
// world; the caller holds world_mutex.
#pragma once

#include <cstdint>

// Clears frame (FRAME_BYTES, pitch FRAME_PITCH) and draws the current screen
// into it.
void DrawFrame(uint8_t* frame);

// The arena in the player's turning view: boundary, walls, every actor with
// its heading line and shot, and once the level is cleared the portal and
// the notice. pitch in bytes.
void DrawPlayScreen(uint8_t* frame, int32_t pitch);
