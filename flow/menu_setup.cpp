// Creation of the game window: the buttons, the random seed, the menu's
// field of dots and the help text headed by the version line.
#include <cstdio>
#include <cstdlib>

#include "flow/buttons.h"
#include "flow/message_handlers.h"
#include "flow/program_state.h"
#include "flow/text_store.h"
#include "flow/data_files.h"
#include "platform/data_path.h"
#include "sim/log_writer.h"
#include "sim/world.h"

namespace {

constexpr int MENU_DOTS = 50001;

// Dots anywhere but the last column and row, x drawn before y.
void scatter_menu_dots() {
    for (int i = 0; i < MENU_DOTS; ++i) {
        const int x = std::rand() % (SCREEN_WIDTH - 1);
        const int y = std::rand() % (SCREEN_HEIGHT - 1);
        world.menu_grid[y * SCREEN_WIDTH + x] = MENU_DOT_RESTING;
    }
}

const char* help_file_fault(int32_t check, const TextStore& help) {
    switch (check) {
        case TEXT_FILE_MISSING:
            return "help file not found";
        case TEXT_FILE_EMPTY_OR_HUGE:
            return help.file_size == 0 ? "help file is empty" : "help file is too large";
        default:
            return "help file is too large";
    }
}

// The player is told what is wrong with the help file, the log says the
// same, and the program ends with a failure once it has shut down as usual.
void report_help_file_fault(WindowHandle window, const char* fault, const char* path) {
    char line[DATA_PATH_CAPACITY + 64];
    std::snprintf(line, sizeof line, "%s: %s", fault, path);
    if (game_log != nullptr) game_log->Write(line);
    PlatformMessageBox(path, fault);
    exit_status = EXIT_START_FAILED;
    request_quit(window);
}

// Any failure ends the program: the game has no help without its file.
void load_help_text(WindowHandle window) {
    TextStore& help = world.help_text;
    char path[DATA_PATH_CAPACITY];
    // A path that cannot be formed names no file, and the check refuses it.
    if (!language_data_path("g_help.dat", path, sizeof path)) path[0] = '\0';
    const int32_t check = check_text_file(help, path);
    const bool checked = check == TEXT_FILE_OK;
    if (!checked) {
        report_help_file_fault(window, help_file_fault(check, help), path[0] != '\0' ? path : "g_help.dat");
    }
    if (help.init_store() != 0) request_quit(window);
    if (help.append_text(VERSION_LINE) != 0) request_quit(window);
    if (checked) load_text_file(help);
}

}  // namespace

void on_create(WindowHandle window) {
    set_up_screen_buttons();
    std::srand(PlatformTickCount());
    scatter_menu_dots();
    load_help_text(window);
}
