// The display through DirectDraw: exclusive full screen at 640 x 480 x 16,
// one primary surface that frames are copied onto between Lock and Unlock.
#include "platform/win32/backend.h"

#include <ddraw.h>

namespace {

struct Display {
    IDirectDraw* ddraw = nullptr;
    IDirectDrawSurface* primary = nullptr;
    DDSURFACEDESC desc = {};  // shared by creation and every Lock
    bool locked = false;
};

Display display;

void clear_desc() {
    ZeroMemory(&display.desc, sizeof display.desc);
    display.desc.dwSize = sizeof display.desc;  // 108
}

}  // namespace

bool PlatformOpenDisplay() {
    if (display.ddraw != nullptr) return true;
    return DirectDrawCreate(nullptr, &display.ddraw, nullptr) == DD_OK;
}

bool PlatformTakeDisplay(WindowHandle window) {
    if (display.ddraw == nullptr || window != &win32_backend.window || !window->alive) return false;
    return display.ddraw->SetCooperativeLevel(window->hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE) == DD_OK;
}

bool PlatformSetDisplayMode(WindowHandle window, int32_t width, int32_t height,
                            int32_t bits_per_pixel) {
    if (display.ddraw == nullptr || window != &win32_backend.window || !window->alive) return false;
    if (width <= 0 || height <= 0 || bits_per_pixel <= 0) return false;
    return display.ddraw->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height),
                                         static_cast<DWORD>(bits_per_pixel)) == DD_OK;
}

bool PlatformCreatePrimarySurface() {
    if (display.ddraw == nullptr || display.primary != nullptr) return false;
    clear_desc();
    display.desc.dwFlags = DDSD_CAPS;
    display.desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    return display.ddraw->CreateSurface(&display.desc, &display.primary, nullptr) == DD_OK;
}

bool PlatformLockSurface(uint8_t** pixels, int32_t* pitch) {
    if (pixels == nullptr || pitch == nullptr || display.primary == nullptr || display.locked) return false;
    clear_desc();
    if (display.primary->Lock(nullptr, &display.desc, DDLOCK_WAIT, nullptr) != DD_OK) return false;
    if (display.desc.lpSurface == nullptr) {
        display.primary->Unlock(nullptr);
        return false;
    }
    display.locked = true;
    *pixels = static_cast<uint8_t*>(display.desc.lpSurface);
    *pitch = static_cast<int32_t>(display.desc.lPitch);
    return true;
}

void PlatformUnlockSurface() {
    if (!display.locked) return;
    display.locked = false;
    display.primary->Unlock(display.desc.lpSurface);
}

bool PlatformSurfaceLost() { return display.primary != nullptr && display.primary->IsLost() != DD_OK; }

bool PlatformRestoreSurface() { return display.primary != nullptr && display.primary->Restore() == DD_OK; }

void PlatformReleaseDisplay() {
    PlatformUnlockSurface();
    if (display.primary != nullptr) display.primary->Release();
    display.primary = nullptr;
    // Releasing DirectDraw gives the desktop its own mode back.
    if (display.ddraw != nullptr) display.ddraw->Release();
    display.ddraw = nullptr;
}
