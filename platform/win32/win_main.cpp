// The Windows program's entry: it keeps its instance for the window class
// and DirectInput, then runs the game.
#include "platform/win32/backend.h"
#include "shell/game_main.h"

__attribute__((force_align_arg_pointer)) int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win32_backend.instance = instance;
    return RunGame();
}
