// SDL's events turned into the window's messages, and the message queue's
// entry points.
#include "platform/sdl2/backend.h"
#include "platform/sdl2/key_map.h"

namespace {

// One SDL event makes at most this many messages; SDL keeps its events while
// our queue has less room, so nothing is dropped when the game falls behind.
constexpr int MOST_MESSAGES_PER_EVENT = 2;

void post(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    QueuePush(sdl_backend.queue, Message{&sdl_backend.window, message, wparam, lparam});
}

// Mouse events arrive in frame pixels already (the renderer maps them
// through its logical size). A pointer over the bars around a scaled frame
// lies outside the frame and is passed on as it is, so that it hits nothing;
// only the packing's 16 bits bound it.
intptr_t frame_position(int32_t x, int32_t y) {
    x = SDL_clamp(x, INT16_MIN, INT16_MAX);
    y = SDL_clamp(y, INT16_MIN, INT16_MAX);
    sdl_backend.pointer_position = PackMousePosition(x, y);
    return sdl_backend.pointer_position;
}

// A close asked for from outside (window manager, SIGTERM) goes to the game
// as F12, its own quit key, so it leaves by its one quit path.
void pass_on_close_request() {
    if (!sdl_backend.window.alive || sdl_backend.close_passed_on) return;
    sdl_backend.close_passed_on = true;
    post(WM_KEYDOWN, VK_F12, 0);
    post(WM_KEYUP, VK_F12, 0);
}

bool is_alt_enter(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    return (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
           (key.keysym.mod & KMOD_ALT) != 0;
}

bool is_enter(const SDL_KeyboardEvent& key) {
    return key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
}

// Alt+Enter belongs to the back end, its Enter's release too (Alt may be let
// go first): the game, which may have Enter bound, sees none of it.
bool enter_taken_by_toggle = false;

void take_key(const SDL_KeyboardEvent& key) {
    if (is_alt_enter(key) && key.type == SDL_KEYDOWN) {
        if (key.repeat == 0) ToggleFullscreen();
        enter_taken_by_toggle = true;
        return;
    }
    if (is_enter(key) && key.type == SDL_KEYUP && enter_taken_by_toggle) {
        enter_taken_by_toggle = false;
        return;
    }
    const uint32_t code = VirtualKeyFromScancode(key.keysym.scancode);
    if (code == 0) return;
    // Auto-repeats are key-downs too: a held arrow keeps turning.
    post(key.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, code, 0);
}

int button_index(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        default: return -1;
    }
}

void take_button(const SDL_MouseButtonEvent& button) {
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    const int index = button_index(button.button);
    if (index >= 0) sdl_backend.buttons[index] = down ? 0x80 : 0;
    if (button.button == SDL_BUTTON_LEFT) {
        post(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, frame_position(button.x, button.y));
    }
}

void take_wheel(const SDL_MouseWheelEvent& wheel) {
    int32_t notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (notches == 0) return;
    notches = SDL_clamp(notches, -INT16_MAX / WHEEL_NOTCH, INT16_MAX / WHEEL_NOTCH);
    sdl_backend.wheel += notches * WHEEL_NOTCH;
    post(WM_MOUSEWHEEL, PackWheelDistance(notches * WHEEL_NOTCH), sdl_backend.pointer_position);
}

void take_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED: post(WM_PAINT, 0, 0); break;
        case SDL_WINDOWEVENT_CLOSE: pass_on_close_request(); break;
        default: break;
    }
}

void take_event(const SDL_Event& event) {
    const bool for_window = sdl_backend.window.alive;
    switch (event.type) {
        case SDL_QUIT: pass_on_close_request(); break;
        case SDL_WINDOWEVENT: if (for_window) take_window_event(event.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: if (for_window) take_key(event.key); break;
        case SDL_MOUSEMOTION:
            sdl_backend.motion_x += event.motion.xrel;
            sdl_backend.motion_y += event.motion.yrel;
            // While captured the pointer points at nothing (turning reads the
            // motion above): a fast mouse then queues no messages at all.
            if (for_window && !sdl_backend.pointer_captured) {
                post(WM_MOUSEMOVE, 0, frame_position(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: if (for_window) take_button(event.button); break;
        case SDL_MOUSEWHEEL: if (for_window) take_wheel(event.wheel); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: sdl_backend.surface_lost = true; break;
        default: break;
    }
}

}  // namespace

void GatherInput() {
    if (!sdl_backend.video_started) return;
    SDL_PumpEvents();
    SDL_Event event;
    while (QueueFree(sdl_backend.queue) >= MOST_MESSAGES_PER_EVENT &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        take_event(event);
    }
}

bool PlatformPeekMessage(Message* out) {
    if (out == nullptr) return false;
    GatherInput();
    return QueuePop(sdl_backend.queue, out);
}

bool PlatformPostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (window != &sdl_backend.window || !sdl_backend.window.alive) return false;
    return QueuePush(sdl_backend.queue, Message{window, message, wparam, lparam});
}

void PlatformPostQuitMessage(int32_t exit_code) { QueuePostQuit(sdl_backend.queue, exit_code); }
