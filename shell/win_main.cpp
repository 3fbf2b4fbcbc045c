// The Windows program's entry: it keeps its instance for the window class
// and DirectInput, sizes the window for the desktop's dots per inch, then
// runs the program with the command line the C runtime split into words.
#include <cstdlib>

#include "platform/win32/backend.h"
#include "shell/game_main.h"
#include "shell/globals.h"

namespace {

// A window as large on screen as 640 x 480 was on a desktop of 96 dots per
// inch: the program tells the system it scales itself.
int32_t scale_for_desktop() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    const int32_t scale = (dpi + 48) / 96;
    return scale < 1 ? 1 : scale;
}

}  // namespace

__attribute__((force_align_arg_pointer)) int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win32_backend.instance = instance;
    window_scale = scale_for_desktop();
    return RunGameProgram(__argc, __argv);
}
