// The page's input turned into the window's messages: keys while the canvas
// has focus, the mouse over the canvas (its motion also while the pointer
// is locked), the wheel; and the canvas kept fitted to its box.
#include <emscripten/html5.h>

#include <cmath>

#include "platform/web/backend.h"
#include "platform/web/key_map.h"

namespace {

// Keys held down, so that leaving the canvas lets them go.
bool key_down[256];

// Scrolling that makes one wheel notch, by the event's unit: Chromium
// scrolls 100 pixels a notch, Firefox 3 lines.
constexpr double PIXELS_PER_NOTCH = 100.0;
constexpr double LINES_PER_NOTCH = 3.0;

void post(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (!web_backend.window.alive) return;
    QueuePush(web_backend.queue, Message{&web_backend.window, message, wparam, lparam});
}

// A position on the canvas, in CSS pixels, in frame pixels. The canvas is
// the frame alone: the bars around it are the page's, and clicks there never
// reach the game.
intptr_t frame_position(long css_x, long css_y) {
    double css_width = 0;
    double css_height = 0;
    emscripten_get_element_css_size(CANVAS_TARGET, &css_width, &css_height);
    int32_t x = static_cast<int32_t>(css_x);
    int32_t y = static_cast<int32_t>(css_y);
    if (css_width > 0 && css_height > 0) {
        x = static_cast<int32_t>(std::floor(static_cast<double>(css_x) * web_backend.frame_width / css_width));
        y = static_cast<int32_t>(std::floor(static_cast<double>(css_y) * web_backend.frame_height / css_height));
    }
    web_backend.pointer_position = PackMousePosition(x, y);
    return web_backend.pointer_position;
}

// Browser shortcuts (Ctrl+W, Alt+Left...) stay the browser's; the game
// still hears the key.
bool browser_shortcut(const EmscriptenKeyboardEvent& event, uint32_t key) {
    const bool modifier_itself = key == 0x10 || key == 0x11;
    return !modifier_itself && (event.ctrlKey || event.altKey || event.metaKey);
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void*) {
    const uint32_t key = VirtualKeyFromCode(event->code);
    if (key == 0 || key >= sizeof key_down) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Auto-repeats are key-downs too: a held arrow keeps turning.
    if (down || key_down[key]) post(down ? WM_KEYDOWN : WM_KEYUP, key, 0);
    key_down[key] = down;
    return browser_shortcut(*event, key) ? EM_FALSE : EM_TRUE;
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
    for (uint32_t key = 0; key < sizeof key_down; ++key) {
        if (!key_down[key]) continue;
        key_down[key] = false;
        post(WM_KEYUP, key, 0);
    }
    for (uint8_t& button : web_backend.buttons) button = 0;
    return EM_FALSE;
}

int button_index(unsigned short button) {
    switch (button) {
        case 0: return 0;  // left
        case 2: return 1;  // right
        case 1: return 2;  // middle
        case 3: return 3;  // back, the first extra button
        default: return -1;
    }
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        web_backend.motion_x += static_cast<int32_t>(event->movementX);
        web_backend.motion_y += static_cast<int32_t>(event->movementY);
        // While captured the pointer points at nothing (turning reads the
        // motion above): a fast mouse then queues no messages at all.
        if (!web_backend.pointer_captured) post(WM_MOUSEMOVE, 0, frame_position(event->targetX, event->targetY));
        return EM_FALSE;
    }
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    const int index = button_index(event->button);
    if (index >= 0) web_backend.buttons[index] = down ? 0x80 : 0;
    if (event->button == 0) {
        post(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0,
             web_backend.pointer_captured ? web_backend.pointer_position
                                          : frame_position(event->targetX, event->targetY));
    }
    // The page's own handling gives the canvas its focus.
    return EM_FALSE;
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* event, void*) {
    double unit = 1.0;
    if (event->deltaMode == DOM_DELTA_PIXEL) unit = PIXELS_PER_NOTCH;
    if (event->deltaMode == DOM_DELTA_LINE) unit = LINES_PER_NOTCH;
    // Away from the player (a negative deltaY) is a positive distance.
    web_backend.wheel_rest -= event->deltaY / unit;
    const double whole = std::trunc(web_backend.wheel_rest);
    web_backend.wheel_rest -= whole;
    const double most = INT16_MAX / WHEEL_NOTCH;
    const auto notches = static_cast<int32_t>(whole < -most ? -most : (whole > most ? most : whole));
    if (notches != 0) {
        web_backend.wheel += notches * WHEEL_NOTCH;
        post(WM_MOUSEWHEEL, PackWheelDistance(notches * WHEEL_NOTCH), web_backend.pointer_position);
    }
    return EM_TRUE;  // the page does not scroll under the game
}

EM_BOOL on_page_resized(int, const EmscriptenUiEvent*, void*) {
    FitCanvasToPage();
    post(WM_PAINT, 0, 0);
    return EM_FALSE;
}

EM_BOOL on_full_screen(int, const EmscriptenFullscreenChangeEvent*, void*) {
    FitCanvasToPage();
    post(WM_PAINT, 0, 0);
    return EM_FALSE;
}

// The lock lost while play goes on (the player pressed Escape for the
// browser, or switched away): it is asked for again at the next click or key.
EM_BOOL on_pointer_lock(int, const EmscriptenPointerlockChangeEvent* event, void*) {
    if (!event->isActive && web_backend.pointer_captured) emscripten_request_pointerlock(CANVAS_TARGET, EM_TRUE);
    return EM_FALSE;
}

}  // namespace

void ListenToThePage() {
    if (web_backend.callbacks_set) return;
    web_backend.callbacks_set = true;
    emscripten_set_keydown_callback(CANVAS_TARGET, nullptr, EM_TRUE, on_key);
    emscripten_set_keyup_callback(CANVAS_TARGET, nullptr, EM_TRUE, on_key);
    emscripten_set_blur_callback(CANVAS_TARGET, nullptr, EM_TRUE, on_blur);
    emscripten_set_mousemove_callback(CANVAS_TARGET, nullptr, EM_TRUE, on_mouse);
    emscripten_set_mousedown_callback(CANVAS_TARGET, nullptr, EM_TRUE, on_mouse);
    emscripten_set_mouseup_callback(CANVAS_TARGET, nullptr, EM_TRUE, on_mouse);
    emscripten_set_wheel_callback(CANVAS_TARGET, nullptr, EM_TRUE, on_wheel);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_page_resized);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, on_full_screen);
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, on_pointer_lock);
}

void StopListeningToThePage() {
    if (!web_backend.callbacks_set) return;
    web_backend.callbacks_set = false;
    emscripten_html5_remove_all_event_listeners();
}
