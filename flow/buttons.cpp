#include "flow/buttons.h"

#include <algorithm>
#include <cstdio>

#include "render/raster.h"
#include "render/text.h"
#include "shell/globals.h"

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
