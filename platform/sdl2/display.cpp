// The display: a renderer that shows the frame at a logical size, scaled by
// whole numbers with nearest pixels, and a streaming 5-6-5 texture as the
// primary surface the frames are copied onto.
#include "platform/sdl2/backend.h"

namespace {

// Why a display call failed, in SDL's words, for the log and for
// PlatformDisplayFault.
void note_fault(const char* what) {
    SDL_snprintf(sdl_backend.display_fault, sizeof sdl_backend.display_fault, "%s: %s", what, SDL_GetError());
    SDL_Log("%s", sdl_backend.display_fault);
}

// The longest a stream of input may keep frames from the screen.
constexpr uint32_t LONGEST_UNSHOWN_MS = 50;

bool make_texture() {
    if (sdl_backend.texture != nullptr) SDL_DestroyTexture(sdl_backend.texture);
    sdl_backend.texture =
        SDL_CreateTexture(sdl_backend.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                          sdl_backend.frame_width, sdl_backend.frame_height);
    sdl_backend.locked = false;
    if (sdl_backend.texture == nullptr) {
        note_fault("surface cannot be made");
        return false;
    }
    sdl_backend.surface_lost = false;
    return true;
}

}  // namespace

// SDL's video, started with the window, is the driver; the window covers the
// whole desktop from its creation.
bool PlatformOpenDisplay() { return sdl_backend.video_started; }

bool PlatformTakeDisplay(WindowHandle window) {
    return window == &sdl_backend.window && sdl_backend.window.alive;
}

bool PlatformSetDisplayMode(WindowHandle window, int32_t width, int32_t height,
                            int32_t bits_per_pixel) {
    if (window != &sdl_backend.window || !sdl_backend.window.alive) return false;
    if (width <= 0 || height <= 0 || bits_per_pixel != 16) return false;
    if (sdl_backend.renderer == nullptr) {
        sdl_backend.renderer = SDL_CreateRenderer(
            window->sdl, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (sdl_backend.renderer == nullptr) {
        sdl_backend.renderer = SDL_CreateRenderer(window->sdl, -1, SDL_RENDERER_SOFTWARE);
    }
    if (sdl_backend.renderer == nullptr) {
        note_fault("no renderer");
        return false;
    }
    if (SDL_RenderSetLogicalSize(sdl_backend.renderer, width, height) != 0 ||
        SDL_RenderSetIntegerScale(sdl_backend.renderer, SDL_TRUE) != 0) {
        note_fault("the frame cannot be scaled");
        return false;
    }
    if (sdl_backend.texture != nullptr &&
        (width != sdl_backend.frame_width || height != sdl_backend.frame_height)) {
        // A surface of the old size is of no use: it is made again on request.
        SDL_DestroyTexture(sdl_backend.texture);
        sdl_backend.texture = nullptr;
        sdl_backend.locked = false;
    }
    sdl_backend.frame_width = width;
    sdl_backend.frame_height = height;
    return true;
}

bool PlatformShowInWindow(WindowHandle window, int32_t width, int32_t height, int32_t scale) {
    if (window != &sdl_backend.window || !sdl_backend.window.alive || width <= 0 || height <= 0) return false;
    sdl_backend.frame_width = width;
    sdl_backend.frame_height = height;
    MakeWindowed(scale < 1 ? 1 : scale);
    return PlatformSetDisplayMode(window, width, height, 16);
}

const char* PlatformDisplayFault() { return sdl_backend.display_fault; }

void PlatformAwaitNextPass() {
    // Showing a frame waits for the display's refresh already. A window
    // that cannot be seen shows nothing, so there the wait is for input.
    const PlatformWindow& window = sdl_backend.window;
    if (!window.alive || window.sdl == nullptr) return;
    if ((SDL_GetWindowFlags(window.sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0) return;
    if (sdl_backend.queue.count > 0) return;
    SDL_WaitEventTimeout(nullptr, 100);
}

bool PlatformCreatePrimarySurface() {
    if (sdl_backend.renderer == nullptr) return false;
    return make_texture();
}

bool PlatformLockSurface(uint8_t** pixels, int32_t* pitch) {
    if (pixels == nullptr || pitch == nullptr) return false;
    if (sdl_backend.texture == nullptr || sdl_backend.surface_lost || sdl_backend.locked) return false;
    void* memory = nullptr;
    int bytes_per_row = 0;
    if (SDL_LockTexture(sdl_backend.texture, nullptr, &memory, &bytes_per_row) != 0) return false;
    sdl_backend.locked = true;
    *pixels = static_cast<uint8_t*>(memory);
    *pitch = bytes_per_row;
    return true;
}

void PlatformUnlockSurface() {
    if (!sdl_backend.locked) return;
    sdl_backend.locked = false;
    SDL_UnlockTexture(sdl_backend.texture);
    if (!sdl_backend.window.alive) return;
    // Showing waits for the display's vertical blank. While input is waiting
    // it does not: the game takes the next message at once and the frame
    // drawn after it is the one shown, so input never queues up behind the
    // display's pace. The game still draws one frame per message.
    GatherInput();
    const uint32_t now = SDL_GetTicks();
    if (sdl_backend.queue.count > 0 && now - sdl_backend.last_shown_ms < LONGEST_UNSHOWN_MS) return;
    sdl_backend.last_shown_ms = now;
    SDL_Renderer* renderer = sdl_backend.renderer;
    // Black bars where the scaled frame leaves room on a wider desktop.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, sdl_backend.texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// A reset of the display arrives as an event, gathered with the input.
bool PlatformSurfaceLost() { return sdl_backend.surface_lost; }

bool PlatformRestoreSurface() {
    if (sdl_backend.renderer == nullptr) return false;
    // After a device reset the textures are gone; the frame is written whole
    // every time, so a new one serves.
    return make_texture();
}

void PlatformReleaseDisplay() {
    if (sdl_backend.texture != nullptr) SDL_DestroyTexture(sdl_backend.texture);
    sdl_backend.texture = nullptr;
    sdl_backend.locked = false;
    sdl_backend.surface_lost = false;
    if (sdl_backend.renderer != nullptr) SDL_DestroyRenderer(sdl_backend.renderer);
    sdl_backend.renderer = nullptr;
    ShutDownVideoWhenUnused();
}
