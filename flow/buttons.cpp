/*
 * Fills the window's button table and tests pointer hits against it. set_up_screen_buttons writes
 * eight slots of world.buttons but sets button_count to 6. hit_list_button then walks the first
 * list_button_count() slots and accepts only a button whose screen matches the current GameState.
 * request_quit posts a close message to the window and raises quit_requested, which ComposeFrame
 * checks before drawing anything.
 */
#include "flow/buttons.h"

#include <cstdio>

#include "flow/program_state.h"
#include "render/language.h"
#include "sim/geometry.h"

namespace {

constexpr int32_t LIST_BUTTON_COUNT = 6;

}  // namespace

int32_t set_button(ScreenButton& button, int32_t action, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, const char* caption, int32_t highlighted, int32_t disabled,
                   int32_t screen) {
    button.action = action;
    button.area = Rect{left, top, right, bottom};
    // Formatting through "%s" cuts a long caption to the field's size and keeps its terminator; a
    // null caption becomes an empty string.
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
        // Buttons of every screen share one table, so a point over a HELP button does nothing
        // while the MENU is shown.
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
    const GameTexts& t = game_texts();
    set_button(b[0], ACTION_HELP, 100, 100, 200, 120, t.help_button, 0, 0, MENU);
    set_button(b[1], ACTION_EXIT, 100, 130, 200, 150, t.exit_button, 0, 0, MENU);
    set_button(b[2], ACTION_BACK_TO_MENU, 480, 450, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, t.back_to_menu_button, 0, 0, HELP);
    set_button(b[3], ACTION_INTRO, 100, 180, 300, 200, t.intro_button, 0, 0, MENU);
    set_button(b[4], ACTION_NEW_GAME, 100, 70, 250, 90, t.new_game_button, 0, 0, MENU);
    // Continue, YES and NO start disabled; start_new_game is what enables Continue.
    set_button(b[5], ACTION_CONTINUE, 100, 40, 250, 60, t.continue_button, 0, 1, MENU);
    set_button(b[6], ACTION_CONFIRM_YES, 230, 160, 300, 180, t.yes_button, 0, 1, MENU);
    set_button(b[7], ACTION_CONFIRM_NO, 380, 160, 450, 180, t.no_button, 0, 1, MENU);
    world.button_count = LIST_BUTTON_COUNT;
}
