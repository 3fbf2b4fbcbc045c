/*
 * Maps SDL's physical scancodes to the virtual-key codes carried by the game's key messages.
 * Letters, function keys and nonzero digits are found by their offset within a run of consecutive
 * codes. The other keys are listed one by one, and any unlisted key gives 0.
 */
#include "platform/sdl2/key_map.h"

#include "platform/platform.h"

uint32_t VirtualKeyFromScancode(SDL_Scancode scancode) {
    // Letters and function keys have consecutive codes in both numberings.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return VK_A + static_cast<uint32_t>(scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return VK_F1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F1);
    }
    // Digits: SDL counts 1..9 then 0, the system 0..9.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        // For example, SDL_SCANCODE_3 is two past SDL_SCANCODE_1, so it gives 0x31 + 2 = 0x33.
        return 0x31 + static_cast<uint32_t>(scancode - SDL_SCANCODE_1);
    }
    // The keypad's digits follow the same pattern from their own base; keypad 0 sits apart in the
    // switch below.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return 0x61 + static_cast<uint32_t>(scancode - SDL_SCANCODE_KP_1);
    }
    // The other keys a player may bind in the settings file.
    switch (scancode) {
        case SDL_SCANCODE_0: return 0x30;
        case SDL_SCANCODE_KP_0: return 0x60;
        case SDL_SCANCODE_SPACE: return 0x20;
        // Both Enter keys send one code, so a binding on Enter answers to either key; Shift and
        // Ctrl below pair their left and right keys the same way.
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return 0x0D;
        case SDL_SCANCODE_TAB: return 0x09;
        case SDL_SCANCODE_BACKSPACE: return 0x08;
        case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return 0x10;
        case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return 0x11;
        case SDL_SCANCODE_INSERT: return 0x2D;
        case SDL_SCANCODE_DELETE: return 0x2E;
        case SDL_SCANCODE_HOME: return 0x24;
        case SDL_SCANCODE_END: return 0x23;
        case SDL_SCANCODE_PAGEUP: return 0x21;
        case SDL_SCANCODE_PAGEDOWN: return 0x22;
        case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
        case SDL_SCANCODE_LEFT: return VK_LEFT;
        case SDL_SCANCODE_UP: return VK_UP;
        case SDL_SCANCODE_RIGHT: return VK_RIGHT;
        case SDL_SCANCODE_DOWN: return VK_DOWN;
        default: return 0;
    }
}
