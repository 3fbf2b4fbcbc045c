// A program that drives the SDL2 back end through the platform layer with a
// trivial window procedure, for the end-to-end tests: it shows a known
// picture every frame and prints, one line each, the messages it receives.
//   F12 quits (the way the game does), F3 toggles the pointer's capture,
//   F1 shows a message box.
// Started as "sdl_backend_probe box" it only shows a message box, before any
// window exists (as the game does when its font is missing), and exits.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "probe_pattern.h"

namespace {

constexpr int32_t FRAME_WIDTH = 640;
constexpr int32_t FRAME_HEIGHT = 480;

bool quit_requested = false;
bool pointer_captured = false;
int ticks = 0;  // only the timer thread writes it until the timer is killed
int frames = 0;

void on_tick(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) { ++ticks; }

void on_key_down(WindowHandle window, uint32_t key) {
    std::printf("keydown 0x%02X\n", key);
    if (key == VK_F12) {
        quit_requested = true;
        PlatformPostMessage(window, WM_CLOSE, 0, 0);
    } else if (key == VK_F3) {
        pointer_captured = !pointer_captured;
        std::printf("capture %s\n", pointer_captured ? "on" : "off");
    } else if (key == VK_F1) {
        PlatformMessageBox("The probe's message box.", "probe box");
        std::printf("box closed\n");
    }
}

intptr_t probe_procedure(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
        case WM_CREATE: std::printf("create\n"); return 0;
        case WM_DESTROY:
            std::printf("destroy\n");
            PlatformPostQuitMessage(0);
            return 0;
        case WM_CLOSE: std::printf("close\n"); break;
        case WM_PAINT: std::printf("paint\n"); return 0;
        case WM_KEYDOWN: on_key_down(window, static_cast<uint32_t>(wparam)); break;
        case WM_KEYUP: std::printf("keyup 0x%02X\n", static_cast<uint32_t>(wparam)); break;
        case WM_MOUSEMOVE: std::printf("move %d %d\n", MouseX(lparam), MouseY(lparam)); break;
        case WM_LBUTTONDOWN: std::printf("ldown %d %d\n", MouseX(lparam), MouseY(lparam)); break;
        case WM_LBUTTONUP: std::printf("lup %d %d\n", MouseX(lparam), MouseY(lparam)); break;
        case WM_MOUSEWHEEL: std::printf("wheel %+d\n", WheelDistance(wparam)); break;
        default: break;
    }
    return PlatformDefaultProcedure(window, message, wparam, lparam);
}

void draw_frame(uint8_t* pixels, int32_t pitch) {
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
        for (int32_t x = 0; x < FRAME_WIDTH; ++x) row[x] = ProbePatternPixel(x, y);
    }
}

void show_frame() {
    static bool first = true;
    MouseState mouse;
    if (PlatformReadMouse(&mouse) && mouse.lX != 0) std::printf("mouse lX=%d\n", mouse.lX);
    PlatformCapturePointer(pointer_captured);
    if (PlatformSurfaceLost()) PlatformRestoreSurface();
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!PlatformLockSurface(&pixels, &pitch)) return;
    draw_frame(pixels, pitch);
    PlatformUnlockSurface();
    ++frames;
    if (first) std::printf("first frame pitch=%d\n", pitch);
    first = false;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 2 && std::strcmp(argv[1], "box") == 0) {
        PlatformMessageBox("/no/such/place/font_1.dat", "font file not found");
        std::printf("box closed\n");
        return 0;
    }
    WindowHandle window = PlatformCreateWindow("zorv_dev", "ZORV(ver 0.76) 'problem with JUMP'", 0, 0,
                                               FRAME_WIDTH, FRAME_HEIGHT, probe_procedure);
    if (window == nullptr || !PlatformSetDisplayMode(window, FRAME_WIDTH, FRAME_HEIGHT, 16) ||
        !PlatformCreatePrimarySurface() || !PlatformOpenMouse(window)) {
        std::printf("start failed\n");
        return 1;
    }
    const uint32_t timer = PlatformStartTimer(50, 45, on_tick, 0);
    const uint32_t started = PlatformTickCount();
    Message message{};
    for (;;) {
        if (PlatformPeekMessage(&message)) {
            if (message.message == WM_QUIT) break;
            PlatformDispatchMessage(message);
        }
        if (!quit_requested) show_frame();
    }
    PlatformKillTimer(timer);
    const uint32_t elapsed_ms = PlatformTickCount() - started;
    PlatformCloseMouse();
    PlatformReleaseDisplay();
    const auto code = static_cast<int>(message.wparam);
    std::printf("quit code=%d ticks=%d frames=%d ms=%u\n", code, ticks, frames, elapsed_ms);
    return code;
}
