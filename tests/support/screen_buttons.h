// The eight buttons as the window sets them up when it is created, for
// tests and benchmarks that draw the menu and help screens.
#pragma once

#include <cstdio>

#include "render/cp1251.h"
#include "sim/world.h"

// Overwrites world.buttons[0] to [7] from a fixed table, resetting each slot to a default
// ScreenButton first so no field from an earlier test survives.
inline void set_standard_buttons() {
    struct Row {
        int32_t action, left, top, right, bottom;
        const char* caption;
        int32_t disabled, screen;
    };
    static constexpr auto HELP_CAPTION = cp1251("Справка");
    static constexpr auto EXIT_CAPTION = cp1251("Выход");
    static constexpr auto BACK_CAPTION = cp1251("Вернуться в меню");
    static constexpr auto INTRO_CAPTION = cp1251("Интро (не работает)");
    static constexpr auto NEW_GAME_CAPTION = cp1251("Новая игра");
    static constexpr auto CONTINUE_CAPTION = cp1251("Продолжить игру");
    static constexpr auto YES_CAPTION = cp1251("   ДА");
    // Action ids run 1 to 8 in slot order, screen tells whether a button belongs to MENU or HELP,
    // and the rows with disabled 1 start disabled.
    const Row rows[8] = {
        {1, 100, 100, 200, 120, HELP_CAPTION, 0, MENU},
        {2, 100, 130, 200, 150, EXIT_CAPTION, 0, MENU},
        {3, 480, 450, 639, 479, BACK_CAPTION, 0, HELP},
        {4, 100, 180, 300, 200, INTRO_CAPTION, 0, MENU},
        {5, 100, 70, 250, 90, NEW_GAME_CAPTION, 0, MENU},
        {6, 100, 40, 250, 60, CONTINUE_CAPTION, 1, MENU},
        {7, 230, 160, 300, 180, YES_CAPTION, 1, MENU},
        {8, 380, 160, 450, 180, "   HET", 1, MENU},
    };
    for (int i = 0; i < 8; ++i) {
        ScreenButton& b = world.buttons[i];
        b = ScreenButton{};
        b.area = Rect{rows[i].left, rows[i].top, rows[i].right, rows[i].bottom};
        // snprintf cuts a caption too long for the buffer and always ends it with a terminator.
        std::snprintf(b.caption, sizeof b.caption, "%s", rows[i].caption);
        b.disabled = rows[i].disabled;
        b.screen = rows[i].screen;
        b.action = rows[i].action;
    }
    // Sets the count to six, though all eight slots are filled.
    world.button_count = 6;
}
