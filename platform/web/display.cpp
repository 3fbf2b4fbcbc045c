// The display: the game's 5-6-5 frame, converted to RGBA and put into the
// page's canvas, which the page shows at the largest whole scale that fits
// its box (nearest pixels, black bars around), as the SDL2 back end shows it
// on a desktop.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

#include "platform/web/backend.h"

namespace {

constexpr int32_t BYTES_PER_SURFACE_PIXEL = 2;

// Puts the RGBA frame into the canvas. The picture object over the wasm
// memory is made once: the memory never grows, so it stays valid, and
// showing a frame allocates nothing. Then the page hears of the frame.
EM_JS(void, put_frame_into_canvas, (const uint8_t* rgba, int width, int height, uint32_t number), {
    var canvas = document.querySelector("#canvas");
    if (!canvas) return;
    if (!Module.arenaPicture || Module.arenaPicture.width != width || Module.arenaPicture.height != height ||
        Module.arenaPictureAt != rgba) {
        if (canvas.width != width) canvas.width = width;
        if (canvas.height != height) canvas.height = height;
        Module.arenaContext = canvas.getContext("2d", {alpha: false});
        Module.arenaPicture = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                            width, height);
        Module.arenaPictureAt = rgba;
    }
    Module.arenaContext.putImageData(Module.arenaPicture, 0, 0);
    if (Module.onFrameShown) Module.onFrameShown(number);
});

// The room the canvas's box gives it, in CSS pixels.
EM_JS(void, canvas_room, (int* width, int* height), {
    var canvas = document.querySelector("#canvas");
    var box = canvas ? canvas.parentElement : null;
    HEAP32[width >> 2] = box ? box.clientWidth : 0;
    HEAP32[height >> 2] = box ? box.clientHeight : 0;
});

void note_fault(const char* what) {
    std::snprintf(web_backend.display_fault, sizeof web_backend.display_fault, "%s", what);
}

}  // namespace

void ConvertFrameToRgba(const uint16_t* from, uint8_t* to, int32_t pixels) {
    for (int32_t i = 0; i < pixels; ++i) {
        const uint32_t pixel = from[i];
        const uint32_t red = pixel >> 11;
        const uint32_t green = (pixel >> 5) & 0x3F;
        const uint32_t blue = pixel & 0x1F;
        to[0] = static_cast<uint8_t>(red << 3 | red >> 2);
        to[1] = static_cast<uint8_t>(green << 2 | green >> 4);
        to[2] = static_cast<uint8_t>(blue << 3 | blue >> 2);
        to[3] = 255;
        to += 4;
    }
}

void FitCanvasToPage() {
    if (web_backend.frame_width <= 0 || web_backend.frame_height <= 0) return;
    int room_width = 0;
    int room_height = 0;
    canvas_room(&room_width, &room_height);
    const int32_t scale = WholeScaleToFit(room_width, room_height, web_backend.frame_width, web_backend.frame_height);
    // Only the size on the page: the canvas's own pixels are the frame's,
    // set as a frame is put there (setting them clears the picture).
    emscripten_set_element_css_size(CANVAS_TARGET, web_backend.frame_width * scale,
                                    web_backend.frame_height * scale);
}

// The page is the display, there from the start.
bool PlatformOpenDisplay() { return true; }

bool PlatformTakeDisplay(WindowHandle window) { return window == &web_backend.window && web_backend.window.alive; }

bool PlatformSetDisplayMode(WindowHandle window, int32_t width, int32_t height, int32_t bits_per_pixel) {
    if (window != &web_backend.window || !web_backend.window.alive) return false;
    if (width <= 0 || height <= 0 || bits_per_pixel != 16) {
        note_fault("the page shows 16-bit frames only");
        return false;
    }
    if (web_backend.surface != nullptr && (width != web_backend.frame_width || height != web_backend.frame_height)) {
        PlatformReleaseDisplay();
    }
    web_backend.frame_width = width;
    web_backend.frame_height = height;
    web_backend.display_set = true;
    FitCanvasToPage();
    return true;
}

// A page has no window of its own: the canvas is sized by the page either
// way.
bool PlatformShowInWindow(WindowHandle window, int32_t width, int32_t height, int32_t) {
    return PlatformSetDisplayMode(window, width, height, 16);
}

const char* PlatformDisplayFault() { return web_backend.display_fault; }

// The browser calls the main loop once per display frame: there is never
// anything to wait for here.
void PlatformAwaitNextPass() {}

bool PlatformCreatePrimarySurface() {
    if (!web_backend.display_set) return false;
    if (web_backend.surface != nullptr) return true;
    const size_t pixels = static_cast<size_t>(web_backend.frame_width) * static_cast<size_t>(web_backend.frame_height);
    web_backend.surface = static_cast<uint16_t*>(std::calloc(pixels, sizeof(uint16_t)));
    web_backend.rgba = static_cast<uint8_t*>(std::calloc(pixels, 4));
    if (web_backend.surface == nullptr || web_backend.rgba == nullptr) {
        PlatformReleaseDisplay();
        note_fault("no memory for the frame");
        return false;
    }
    return true;
}

bool PlatformLockSurface(uint8_t** pixels, int32_t* pitch) {
    if (pixels == nullptr || pitch == nullptr) return false;
    if (web_backend.surface == nullptr || web_backend.locked) return false;
    web_backend.locked = true;
    *pixels = reinterpret_cast<uint8_t*>(web_backend.surface);
    *pitch = web_backend.frame_width * BYTES_PER_SURFACE_PIXEL;
    return true;
}

void PlatformUnlockSurface() {
    if (!web_backend.locked) return;
    web_backend.locked = false;
    // While input waits the frame is not shown: the next pass takes the next
    // message at once, and the frame after the last one is the one the
    // browser gets, so input never queues up behind the display.
    if (!web_backend.window.alive || web_backend.queue.count > 0) return;
    ConvertFrameToRgba(web_backend.surface, web_backend.rgba, web_backend.frame_width * web_backend.frame_height);
    ++web_backend.frames_shown;
    put_frame_into_canvas(web_backend.rgba, web_backend.frame_width, web_backend.frame_height,
                          web_backend.frames_shown);
}

// A canvas keeps what it was given: nothing is ever lost.
bool PlatformSurfaceLost() { return false; }
bool PlatformRestoreSurface() { return web_backend.surface != nullptr; }

void PlatformReleaseDisplay() {
    std::free(web_backend.surface);
    std::free(web_backend.rgba);
    web_backend.surface = nullptr;
    web_backend.rgba = nullptr;
    web_backend.locked = false;
    web_backend.display_set = false;
}
