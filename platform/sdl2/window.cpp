// The one window: created full screen on the desktop, destroyed by the
// default procedure's handling of WM_CLOSE; dispatch to its procedure.
#include <cstdlib>

#include "platform/sdl2/backend.h"

SdlBackend sdl_backend;

namespace {

// The window manager and the desktop find the window by its class: X11 reads
// it once, when video starts, so it goes in before.
bool start_video(const char* class_name) {
    if (sdl_backend.video_started) return true;
    if (class_name != nullptr && class_name[0] != '\0') {
        setenv("SDL_VIDEO_X11_WMCLASS", class_name, 1);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", class_name, 1);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Turning follows the mouse's own counts, whatever the window's scale.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Log("video cannot start: %s", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back on drivers that show nothing; a game
    // nobody can see has not started. Only a driver asked for by name (tests
    // ask for "dummy") is taken as meant.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                                                 SDL_strcmp(driver, "dummy") == 0);
    if (invisible && (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        SDL_Log("no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY leads to "
                "one): start it from a graphical desktop");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    sdl_backend.video_started = true;
    return true;
}

void destroy_window() {
    PlatformWindow& window = sdl_backend.window;
    if (!window.alive) return;
    if (sdl_backend.pointer_captured) PlatformCapturePointer(false);
    SDL_HideWindow(window.sdl);
    window.procedure(&window, WM_DESTROY, 0, 0);
    window.alive = false;
    QueueForgetWindow(sdl_backend.queue, &window);
    ShutDownVideoWhenUnused();
}

}  // namespace

WindowHandle PlatformCreateWindow(const char* class_name, const char* title, int32_t x, int32_t y,
                                  int32_t width, int32_t height, WindowProcedure procedure) {
    PlatformWindow& window = sdl_backend.window;
    if (procedure == nullptr || width <= 0 || height <= 0 || window.alive || window.sdl != nullptr) {
        return nullptr;
    }
    if (!start_video(class_name)) return nullptr;

    // Full screen on the desktop: the window covers the whole display from the
    // start, so it is right even where no window manager resizes it.
    SDL_Rect desktop{x, y, width, height};
    SDL_GetDisplayBounds(0, &desktop);
    window.sdl = SDL_CreateWindow(title != nullptr ? title : "", desktop.x, desktop.y, desktop.w,
                                  desktop.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window.sdl == nullptr) {
        SDL_Log("window cannot be made: %s", SDL_GetError());
        ShutDownVideoWhenUnused();
        return nullptr;
    }
    // Keys are keys here, not text: no input method gets in between.
    SDL_StopTextInput();
    sdl_backend.fullscreen = true;
    sdl_backend.close_passed_on = false;
    sdl_backend.frame_width = width;
    sdl_backend.frame_height = height;
    window.procedure = procedure;
    window.alive = true;
    if (procedure(&window, WM_CREATE, 0, 0) == -1) {
        // The procedure refused its window.
        destroy_window();
        return nullptr;
    }
    return &window;
}

intptr_t PlatformDispatchMessage(const Message& message) {
    PlatformWindow& window = sdl_backend.window;
    if (message.window != &window || !window.alive) return 0;
    return window.procedure(message.window, message.message, message.wparam, message.lparam);
}

intptr_t PlatformDefaultProcedure(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_CLOSE && window == &sdl_backend.window) destroy_window();
    return 0;
}

void MakeWindowed(int32_t wanted_scale) {
    PlatformWindow& window = sdl_backend.window;
    if (!window.alive) return;
    // A window with a frame the desktop can move, at the largest whole
    // scale up to the one wanted that fits beside the desktop's panels.
    SDL_SetWindowFullscreen(window.sdl, 0);
    SDL_SetWindowBordered(window.sdl, SDL_TRUE);
    SDL_Rect room{0, 0, sdl_backend.frame_width, sdl_backend.frame_height};
    const int display = SDL_max(SDL_GetWindowDisplayIndex(window.sdl), 0);
    SDL_GetDisplayUsableBounds(display, &room);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window.sdl, &top, &left, &bottom, &right) == 0) {
        room.w -= left + right;
        room.h -= top + bottom;
    }
    const int32_t scale = SDL_min(wanted_scale, WholeScaleToFit(room.w, room.h, sdl_backend.frame_width,
                                                                sdl_backend.frame_height));
    sdl_backend.window_scale = SDL_max(scale, 1);
    SDL_SetWindowSize(window.sdl, sdl_backend.frame_width * sdl_backend.window_scale,
                      sdl_backend.frame_height * sdl_backend.window_scale);
    SDL_SetWindowPosition(window.sdl, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    sdl_backend.fullscreen = false;
}

void ToggleFullscreen() {
    PlatformWindow& window = sdl_backend.window;
    if (!window.alive) return;
    if (sdl_backend.fullscreen) {
        MakeWindowed(INT32_MAX);
        return;
    }
    // Covering the desktop first keeps full screen right where no window
    // manager takes the window there.
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(SDL_max(SDL_GetWindowDisplayIndex(window.sdl), 0), &desktop) == 0) {
        SDL_SetWindowPosition(window.sdl, desktop.x, desktop.y);
        SDL_SetWindowSize(window.sdl, desktop.w, desktop.h);
    }
    SDL_SetWindowBordered(window.sdl, SDL_FALSE);
    SDL_SetWindowFullscreen(window.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    sdl_backend.fullscreen = true;
}

void ShutDownVideoWhenUnused() {
    if (sdl_backend.window.alive || sdl_backend.renderer != nullptr) return;
    if (sdl_backend.window.sdl != nullptr) {
        SDL_DestroyWindow(sdl_backend.window.sdl);
        sdl_backend.window.sdl = nullptr;
    }
    if (sdl_backend.video_started) {
        SDL_Quit();
        sdl_backend.video_started = false;
    }
}
