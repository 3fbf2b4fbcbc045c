// The page's keys as the game numbers them.
#pragma once

#include <cstdint>

// The virtual-key number of the key a KeyboardEvent's `code` names (the key's
// place on the keyboard, whatever the layout, as the SDL2 back end reads
// scancodes): letters, digits, the keypad's digits, F1 to F12, arrows and
// the other keys a player may bind. 0 for a key the game has no number for.
uint32_t VirtualKeyFromCode(const char* code);
