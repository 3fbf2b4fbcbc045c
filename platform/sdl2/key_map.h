// Which virtual-key code a physical key sends. Keys are taken by position
// (scancode), so W, A, S and D stay a cluster on any keyboard layout.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

// The key's code, or 0 for keys the game has no code for (they are not
// passed on).
uint32_t VirtualKeyFromScancode(SDL_Scancode scancode);
