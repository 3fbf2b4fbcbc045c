#include "flow/buttons.h"

#include <algorithm>
#include <cstdio>

#include "render/cp1251.h"
#include "render/raster.h"
#include "render/text.h"
#include "shell/globals.h"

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

int32_t draw_button(const ScreenButton& button, uint8_t* frame, int32_t pitch) {
    if (button.screen != world.GameState) return 1;
    uint16_t face = BUTTON_FACE;
    if (button.disabled == 1) {
        face = BUTTON_FACE_DISABLED;
    } else if (button.highlighted == 1) {
        face = BUTTON_FACE_HIGHLIGHTED;
    }
    draw_button_look(button, face, frame, pitch);
    return 0;
}

void draw_button_look(const ScreenButton& button, uint16_t face, uint8_t* frame, int32_t pitch) {
    const Rect& r = button.area;
    FillRect16(r.left, r.right, r.top, r.bottom, face, frame, pitch);
    DrawLine16(r.left, r.top, r.left, r.bottom, BUTTON_EDGE_LIGHT, frame, pitch);
    DrawLine16(r.right, r.top, r.right, r.bottom, BUTTON_EDGE_DARK, frame, pitch);
    DrawLine16(r.left, r.top, r.right, r.top, BUTTON_EDGE_LIGHT, frame, pitch);
    DrawLine16(r.left, r.bottom, r.right, r.bottom, BUTTON_EDGE_DARK, frame, pitch);
    // Offsets formed wide: an area at the far end of the range must not wrap.
    const int64_t x = int64_t{r.left} + 2;
    const int64_t y = int64_t{r.top} + 2;
    if (x > INT32_MAX || y > INT32_MAX) return;
    DrawText(static_cast<int32_t>(x), static_cast<int32_t>(y), button.caption, BUTTON_CAPTION, frame, pitch);
}

void draw_screen_buttons(uint8_t* frame, int32_t pitch) {
    const int32_t count = list_button_count();
    for (int32_t b = 0; b < count; ++b) draw_button(world.buttons[b], frame, pitch);
}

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
    const Rect& r = button.area;
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

int32_t list_button_count() { return std::clamp(world.button_count, 0, BUTTON_TABLE_SIZE); }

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
    set_button(b[2], ACTION_BACK_TO_MENU, 480, 450, 639, 479, BACK_CAPTION, 0, 0, HELP);
    set_button(b[3], ACTION_INTRO, 100, 180, 300, 200, INTRO_CAPTION, 0, 0, MENU);
    set_button(b[4], ACTION_NEW_GAME, 100, 70, 250, 90, NEW_GAME_CAPTION, 0, 0, MENU);
    set_button(b[5], ACTION_CONTINUE, 100, 40, 250, 60, CONTINUE_CAPTION, 0, 1, MENU);
    set_button(b[6], 7, 230, 160, 300, 180, YES_CAPTION, 0, 1, MENU);
    set_button(b[7], 8, 380, 160, 450, 180, NO_CAPTION, 0, 1, MENU);
    world.button_count = LIST_BUTTON_COUNT;
}
