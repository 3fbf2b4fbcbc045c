// The mouse as the game reads it once a frame (motion since the last read,
// gathered from the page's events), and pointer lock while playing.
#include <emscripten/html5.h>

#include <cstring>

#include "platform/web/backend.h"

namespace {

void forget_motion() {
    web_backend.motion_x = 0;
    web_backend.motion_y = 0;
    web_backend.wheel = 0;
}

}  // namespace

bool PlatformOpenMouse(WindowHandle window) {
    if (window != &web_backend.window || !web_backend.window.alive) return false;
    web_backend.mouse_open = true;
    forget_motion();
    return true;
}

bool PlatformReadMouse(MouseState* state) {
    if (state == nullptr) return false;
    std::memset(state, 0, sizeof *state);
    if (!web_backend.mouse_open) return false;
    state->lX = web_backend.motion_x;
    state->lY = web_backend.motion_y;
    state->lZ = web_backend.wheel;
    std::memcpy(state->buttons, web_backend.buttons, sizeof state->buttons);
    forget_motion();
    return true;
}

void PlatformCloseMouse() {
    PlatformCapturePointer(false);
    web_backend.mouse_open = false;
    forget_motion();
}

void PlatformCapturePointer(bool captured) {
    if (captured == web_backend.pointer_captured) return;
    if (captured && !web_backend.window.alive) return;
    web_backend.pointer_captured = captured;
    // A page may lock the pointer only in answer to the player: the request
    // waits for the next key or click on the canvas. Until then turning
    // reads the pointer's motion all the same; it stops at the screen's edge.
    if (captured) {
        emscripten_request_pointerlock(CANVAS_TARGET, EM_TRUE);
    } else {
        emscripten_exit_pointerlock();
    }
}
