#include "shell/game_main.h"

#include <mutex>
#include <new>

#include "flow/program_state.h"
#include "flow/window_procedure.h"
#include "platform/platform.h"
#include "render/font.h"
#include "render/text.h"
#include "shell/devices.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "sim/log_writer.h"
#include "sim/world.h"

namespace {

constexpr const char* FONT_FILE = "font_1.dat";
constexpr const char* WINDOW_CLASS = "zorv_dev";
constexpr const char* WINDOW_TITLE = "ZORV(ver 0.76) 'problem with JUMP'";

// Turning by the mouse must not stop at a screen edge during play; on every
// other screen the pointer is free to point at buttons.
bool pointer_wanted() {
    if (quit_requested != 0) return false;
    const std::lock_guard<std::recursive_mutex> lock(world_mutex);
    return world.GameState == PLAYING;
}

}  // namespace

bool StartGame() {
    game_log = new (std::nothrow) LogFile();
    // The font's own message box has named the file when it could not be
    // read; nothing more is logged.
    game_font = new (std::nothrow) BitmapFont(FONT_FILE);
    if (game_font == nullptr || game_font->error_flag == 1) return false;
    if (game_log != nullptr) game_log->Write("load font passed");

    main_window = PlatformCreateWindow(WINDOW_CLASS, WINDOW_TITLE, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT,
                                       GameWindowProcedure);
    if (main_window == nullptr) return false;
    if (GameInit() == 0) return false;
    if (game_log != nullptr) game_log->Write("GameInit passed");
    return true;
}

bool MainLoopPass(int32_t* exit_code) {
    Message message{};
    if (PlatformPeekMessage(&message)) {
        if (message.message == WM_QUIT) {
            if (exit_code != nullptr) *exit_code = static_cast<int32_t>(static_cast<intptr_t>(message.wparam));
            return true;
        }
        PlatformDispatchMessage(message);
    }
    PlatformCapturePointer(pointer_wanted());
    FrameRenderer();
    return false;
}

int32_t RunGame() {
    if (!StartGame()) return EXIT_START_FAILED;
    int32_t exit_code = 0;
    while (!MainLoopPass(&exit_code)) {
    }
    GameShutdown();
    return exit_code;
}
