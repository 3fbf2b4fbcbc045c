// Creation of the game window: the buttons, the random seed, the menu's
// field of dots and the help text headed by the version line.
#include <cstdlib>

#include "flow/buttons.h"
#include "flow/message_handlers.h"
#include "shell/data_path.h"
#include "sim/world.h"

namespace {

constexpr int MENU_DOTS = 50001;

// Dots anywhere but the last column and row, x drawn before y.
void scatter_menu_dots() {
    for (int i = 0; i < MENU_DOTS; ++i) {
        const int x = std::rand() % 639;
        const int y = std::rand() % 479;
        world.menu_grid[y * MENU_GRID_WIDTH + x] = 1;
    }
}

// Any failure ends the program: the game has no help without its file.
void load_help_text(WindowHandle window) {
    TextStore& help = world.help_text;
    char path[DATA_PATH_CAPACITY];
    // A path that cannot be formed names no file, and the check refuses it.
    if (!data_file_path("g_help.dat", path, sizeof path)) path[0] = '\0';
    const bool checked = help.check_file(path) == TEXT_FILE_OK;
    if (!checked) request_quit(window);
    if (help.init_store() != 0) request_quit(window);
    if (help.append_text(VERSION_LINE) != 0) request_quit(window);
    if (checked) help.load_text_file();
}

}  // namespace

void on_create(WindowHandle window) {
    set_up_screen_buttons();
    std::srand(PlatformTickCount());
    scatter_menu_dots();
    load_help_text(window);
}
