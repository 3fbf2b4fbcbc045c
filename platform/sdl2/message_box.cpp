#include <cstdio>

#include "platform/sdl2/backend.h"

void PlatformMessageBox(const char* text, const char* caption) {
    text = text != nullptr ? text : "";
    caption = caption != nullptr ? caption : "";
    // The box needs a free pointer to be answered.
    const bool was_captured = sdl_backend.pointer_captured;
    if (was_captured) PlatformCapturePointer(false);
    SDL_Window* owner = sdl_backend.window.alive ? sdl_backend.window.sdl : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, owner) != 0) {
        // No display could show it: the message still reaches the player.
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }
    if (was_captured) PlatformCapturePointer(true);
}
