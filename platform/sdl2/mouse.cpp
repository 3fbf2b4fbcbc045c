// The mouse as the game reads it once a frame (motion since the last read,
// gathered from SDL's motion events), and the pointer's capture during play.
#include <cstring>

#include "platform/sdl2/backend.h"

namespace {

void forget_motion() {
    sdl_backend.motion_x = 0;
    sdl_backend.motion_y = 0;
    sdl_backend.wheel = 0;
}

}  // namespace

bool PlatformOpenMouse(WindowHandle window) {
    if (window != &sdl_backend.window || !sdl_backend.window.alive) return false;
    sdl_backend.mouse_open = true;
    forget_motion();
    return true;
}

bool PlatformReadMouse(MouseState* state) {
    if (state == nullptr) return false;
    std::memset(state, 0, sizeof *state);
    if (!sdl_backend.mouse_open) return false;
    GatherInput();
    state->lX = sdl_backend.motion_x;
    state->lY = sdl_backend.motion_y;
    state->lZ = sdl_backend.wheel;
    std::memcpy(state->buttons, sdl_backend.buttons, sizeof state->buttons);
    forget_motion();
    return true;
}

void PlatformCloseMouse() {
    PlatformCapturePointer(false);
    sdl_backend.mouse_open = false;
    forget_motion();
}

void PlatformCapturePointer(bool captured) {
    if (captured == sdl_backend.pointer_captured) return;
    if (captured && !sdl_backend.window.alive) return;
    sdl_backend.pointer_captured = captured;
    if (!sdl_backend.video_started) return;
    // Relative mode hides the pointer and reports motion past the screen's
    // edges. Where it is not to be had, a hidden pointer is the next best.
    if (captured) {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) SDL_ShowCursor(SDL_DISABLE);
    } else {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
    }
}
