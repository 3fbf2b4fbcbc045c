// The game's message numbers and key codes are Windows' own: the back end
// hands the system's messages to the game unchanged. The compiler compares
// them here, taking the game's values before the Windows headers replace
// the names with their macros.
#include "platform/platform.h"

namespace {

constexpr uint32_t game_numbers[] = {
    WM_CREATE, WM_DESTROY, WM_PAINT, WM_CLOSE, WM_QUIT, WM_KEYDOWN, WM_KEYUP,
    WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL,
    VK_ESCAPE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_F1, VK_F3, VK_F6, VK_F7, VK_F11, VK_F12,
    WHEEL_NOTCH,
};

}  // namespace

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

constexpr uint32_t windows_numbers[] = {
    WM_CREATE, WM_DESTROY, WM_PAINT, WM_CLOSE, WM_QUIT, WM_KEYDOWN, WM_KEYUP,
    WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL,
    VK_ESCAPE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_F1, VK_F3, VK_F6, VK_F7, VK_F11, VK_F12,
    WHEEL_DELTA,
};

constexpr bool same_numbers() {
    static_assert(sizeof game_numbers == sizeof windows_numbers);
    for (size_t i = 0; i < sizeof game_numbers / sizeof game_numbers[0]; ++i) {
        if (game_numbers[i] != windows_numbers[i]) return false;
    }
    return true;
}
static_assert(same_numbers(), "a message number or key code of the game differs from Windows'");

// Letters are their capitals' character codes on Windows.
static_assert(VK_A == 'A' && VK_D == 'D' && VK_S == 'S' && VK_W == 'W');

}  // namespace
