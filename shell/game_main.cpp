#include "shell/game_main.h"

#include <cstdio>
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
#include "sim/aiming.h"
#include "sim/log_writer.h"
#include "sim/world.h"

namespace {

constexpr const char* FONT_FILE = "font_1.dat";
constexpr const char* WINDOW_CLASS = "zorv_dev";
constexpr const char* WINDOW_TITLE = "ZORV(ver 0.76) 'problem with JUMP'";
constexpr size_t PLUGIN_FILE_CAPACITY = 1024;
constexpr size_t FAULT_LINE_CAPACITY = STARTUP_FAULT_CAPACITY + PLUGIN_FILE_CAPACITY + 4;

// Turning by the mouse must not stop at a screen edge during play; on every
// other screen the pointer is free to point at buttons.
bool pointer_wanted() {
    if (quit_requested != 0) return false;
    const std::lock_guard<std::recursive_mutex> lock(world_mutex);
    return world.GameState == PLAYING;
}

// A start that cannot go on tells the log and the player in a box what
// failed, having shut down as a game that ran does: the log ends as usual,
// and the desktop has its own display back for the box.
bool refuse_start(const char* what, const char* detail) {
    char line[FAULT_LINE_CAPACITY];
    std::snprintf(line, sizeof line, detail[0] != '\0' ? "%s: %s" : "%s", what, detail);
    if (game_log != nullptr) game_log->Write(line);
    GameShutdown();
    PlatformMessageBox(detail[0] != '\0' ? detail : what, what);
    return false;
}

// The plug-in the player named on the command line, in place of the linked
// one. One that cannot be used ends the start: the player asked for it.
bool bind_requested_plugin(char* file, size_t capacity) {
    PluginEntry entry = nullptr;
    char fault[PLUGIN_FILE_CAPACITY];
    if (PlatformLoadBotPlugin(requested_plugin, &entry, file, fault, capacity < sizeof fault ? capacity : sizeof fault)) {
        bot_move_function = reinterpret_cast<BotMoveFunction>(entry);
        return true;
    }
    char line[FAULT_LINE_CAPACITY];
    std::snprintf(line, sizeof line, "bot plug-in %.600s cannot be used: %.600s", requested_plugin, fault);
    if (game_log != nullptr) game_log->Write(line);
    GameShutdown();
    char told[FAULT_LINE_CAPACITY + 16];
    std::snprintf(told, sizeof told, "arena: %s\n", line);
    PlatformTellUser(told, true);
    return false;
}

}  // namespace

bool StartGame() {
    game_log = new (std::nothrow) LogFile();
    char plugin_file[PLUGIN_FILE_CAPACITY];
    if (requested_plugin != nullptr) {
        if (!bind_requested_plugin(plugin_file, sizeof plugin_file)) return false;
    } else if (!PlatformBotPluginBound(plugin_file, sizeof plugin_file)) {
        // A plug-in without its entry would end the game at the first bot's
        // move; better to say so now.
        return refuse_start("bot plug-in has no bot_move", plugin_file[0] != '\0' ? plugin_file : "rovbot");
    }

    // The font's own message box has named the file when it could not be
    // read; nothing more is logged.
    game_font = new (std::nothrow) BitmapFont(FONT_FILE);
    if (game_font == nullptr || game_font->error_flag == 1) return false;
    if (game_log != nullptr) game_log->Write("load font passed");

    main_window = PlatformCreateWindow(WINDOW_CLASS, WINDOW_TITLE, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT,
                                       GameWindowProcedure);
    if (main_window == nullptr) return refuse_start("the window cannot be created", "");
    if (GameInit() == 0) return refuse_start(start_fault_what, start_fault_detail);
    if (game_log != nullptr) game_log->Write("GameInit passed");
    // So that a player who put a plug-in of their own in place can see
    // whether it is the one that plays; then what the start chose.
    char line[FAULT_LINE_CAPACITY];
    std::snprintf(line, sizeof line, "bot plug-in: %.1000s", plugin_file[0] != '\0' ? plugin_file : "rovbot");
    if (game_log != nullptr) game_log->Write(line);
    for (int32_t i = 0; i < start_notes.count && i < NOTE_LINES; ++i) {
        if (game_log != nullptr) game_log->Write(start_notes.lines[i]);
    }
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
    // Not flat out: the next pass comes with the next message or the
    // display's next refresh.
    PlatformAwaitNextPass();
    return false;
}

int32_t RunGame() {
    if (!StartGame()) return EXIT_START_FAILED;
    return RunStartedGame();
}

int32_t RunStartedGame() {
    int32_t exit_code = 0;
    while (!MainLoopPass(&exit_code)) {
    }
    GameShutdown();
    return exit_code;
}
