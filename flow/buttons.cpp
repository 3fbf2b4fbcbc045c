#include "flow/buttons.h"

#include <cstdio>

#include "flow/program_state.h"
#include "render/cp1251.h"
#include "sim/geometry.h"

namespace {

constexpr int32_t LIST_BUTTON_COUNT = 6;

constexpr auto HELP_CAPTION = cp1251("Справка");
constexpr auto EXIT_CAPTION = cp1251("Выход");
constexpr auto BACK_CAPTION = cp1251("Вернуться в меню");
constexpr auto INTRO_CAPTION = cp1251("Интро (не работает)");
constexpr auto NEW_GAME_CAPTION = cp1251("Новая игра");
constexpr auto CONTINUE_CAPTION = cp1251("Продолжить игру");
constexpr auto YES_CAPTION = cp1251("   ДА");
// "NO" spelled with the Latin letters H, E and T.
constexpr const char* NO_CAPTION = "   HET";

}  // namespace

int32_t set_button(ScreenButton& button, int32_t action, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, const char* caption, int32_t highlighted, int32_t disabled,
                   int32_t screen) {
    button.action = action;
    button.area = Rect{left, top, right, bottom};
    std::snprintf(button.caption, sizeof button.caption, "%s", caption != nullptr ? caption : "");
    button.highlighted = highlighted;
    button.disabled = disabled;
    button.screen = screen;
    return 0;
}

bool point_in_button(const ScreenButton& button, int32_t x, int32_t y) {
    return point_in_rect(button.area, x, y);
}

ScreenButton* hit_list_button(int32_t x, int32_t y) {
    const int32_t count = list_button_count();
    for (int32_t b = 0; b < count; ++b) {
        ScreenButton& button = world.buttons[b];
        if (button.screen == world.GameState && point_in_button(button, x, y)) return &button;
    }
    return nullptr;
}

void request_quit(WindowHandle window) {
    PlatformPostMessage(window, WM_CLOSE, 0, 0);
    quit_requested = 1;
}

void set_up_screen_buttons() {
    ScreenButton* b = world.buttons;
    set_button(b[0], ACTION_HELP, 100, 100, 200, 120, HELP_CAPTION, 0, 0, MENU);
    set_button(b[1], ACTION_EXIT, 100, 130, 200, 150, EXIT_CAPTION, 0, 0, MENU);
    set_button(b[2], ACTION_BACK_TO_MENU, 480, 450, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, BACK_CAPTION, 0, 0, HELP);
    set_button(b[3], ACTION_INTRO, 100, 180, 300, 200, INTRO_CAPTION, 0, 0, MENU);
    set_button(b[4], ACTION_NEW_GAME, 100, 70, 250, 90, NEW_GAME_CAPTION, 0, 0, MENU);
    set_button(b[5], ACTION_CONTINUE, 100, 40, 250, 60, CONTINUE_CAPTION, 0, 1, MENU);
    set_button(b[6], ACTION_CONFIRM_YES, 230, 160, 300, 180, YES_CAPTION, 0, 1, MENU);
    set_button(b[7], ACTION_CONFIRM_NO, 380, 160, 450, 180, NO_CAPTION, 0, 1, MENU);
    world.button_count = LIST_BUTTON_COUNT;
}
