// The Windows program's entry: it keeps its instance for the window class
// and DirectInput, takes "--window" (the game in a normal window instead of
// full screen), then runs the game.
#include <cstring>

#include "platform/win32/backend.h"
#include "shell/game_main.h"
#include "shell/globals.h"

namespace {

// Whether the command line holds the word, standing alone.
bool has_word(const char* line, const char* word) {
    const size_t length = std::strlen(word);
    for (const char* at = line; (at = std::strstr(at, word)) != nullptr; at += length) {
        const bool starts = at == line || at[-1] == ' ' || at[-1] == '\t';
        const char after = at[length];
        if (starts && (after == '\0' || after == ' ' || after == '\t')) return true;
    }
    return false;
}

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

__attribute__((force_align_arg_pointer)) int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line,
                                                            int) {
    win32_backend.instance = instance;
    if (command_line != nullptr && has_word(command_line, "--window")) display_in_window = true;
    window_scale = scale_for_desktop();
    return RunGame();
}
