// Creation of the game window: the buttons, the random seed, the menu's
// field of dots and the help text headed by the version line.
#include <cstdlib>

#include "flow/buttons.h"
#include "flow/message_handlers.h"
#include "render/cp1251.h"
#include "shell/data_path.h"
#include "sim/world.h"

namespace {

constexpr int32_t LIST_BUTTON_COUNT = 6;
constexpr int MENU_DOTS = 50001;

constexpr auto HELP_CAPTION = cp1251("Справка");
constexpr auto EXIT_CAPTION = cp1251("Выход");
constexpr auto BACK_CAPTION = cp1251("Вернуться в меню");
constexpr auto INTRO_CAPTION = cp1251("Интро (не работает)");
constexpr auto NEW_GAME_CAPTION = cp1251("Новая игра");
constexpr auto CONTINUE_CAPTION = cp1251("Продолжить игру");
constexpr auto YES_CAPTION = cp1251("   ДА");
// "NO" spelled with the Latin letters H, E and T.
constexpr const char* NO_CAPTION = "   HET";

void set_up_buttons() {
    ScreenButton* b = world.buttons;
    set_button(b[0], ACTION_HELP, 100, 100, 200, 120, HELP_CAPTION, 0, 0, MENU);
    set_button(b[1], ACTION_EXIT, 100, 130, 200, 150, EXIT_CAPTION, 0, 0, MENU);
    set_button(b[2], ACTION_BACK_TO_MENU, 480, 450, 639, 479, BACK_CAPTION, 0, 0, HELP);
    set_button(b[3], ACTION_INTRO, 100, 180, 300, 200, INTRO_CAPTION, 0, 0, MENU);
    set_button(b[4], ACTION_NEW_GAME, 100, 70, 250, 90, NEW_GAME_CAPTION, 0, 0, MENU);
    set_button(b[5], ACTION_CONTINUE, 100, 40, 250, 60, CONTINUE_CAPTION, 0, 1, MENU);
    set_button(b[6], 7, 230, 160, 300, 180, YES_CAPTION, 0, 1, MENU);
    set_button(b[7], 8, 380, 160, 450, 180, NO_CAPTION, 0, 1, MENU);
    world.button_count = LIST_BUTTON_COUNT;
}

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
    set_up_buttons();
    std::srand(PlatformTickCount());
    scatter_menu_dots();
    load_help_text(window);
}
