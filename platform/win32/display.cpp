// The display through DirectDraw: exclusive full screen at the game's mode,
// or a normal window (display_window.cpp); one primary surface that frames
// are copied onto between Lock and Unlock.
#include "platform/win32/display_state.h"

#include <cstdio>

#include <mmsystem.h>

Display display;

namespace {

void clear_desc() {
    ZeroMemory(&display.desc, sizeof display.desc);
    display.desc.dwSize = sizeof display.desc;  // 108
}

const char* result_name(HRESULT result) {
    switch (result) {
        case DDERR_GENERIC: return "DDERR_GENERIC";
        case DDERR_INVALIDMODE: return "DDERR_INVALIDMODE";
        case DDERR_UNSUPPORTEDMODE: return "DDERR_UNSUPPORTEDMODE";
        case DDERR_NOEXCLUSIVEMODE: return "DDERR_NOEXCLUSIVEMODE";
        case DDERR_EXCLUSIVEMODEALREADYSET: return "DDERR_EXCLUSIVEMODEALREADYSET";
        case DDERR_HWNDALREADYSET: return "DDERR_HWNDALREADYSET";
        case DDERR_INVALIDPARAMS: return "DDERR_INVALIDPARAMS";
        case DDERR_INVALIDPIXELFORMAT: return "DDERR_INVALIDPIXELFORMAT";
        case DDERR_OUTOFMEMORY: return "DDERR_OUTOFMEMORY";
        case DDERR_OUTOFVIDEOMEMORY: return "DDERR_OUTOFVIDEOMEMORY";
        case DDERR_SURFACELOST: return "DDERR_SURFACELOST";
        case DDERR_WRONGMODE: return "DDERR_WRONGMODE";
        case DDERR_NODIRECTDRAWHW: return "DDERR_NODIRECTDRAWHW";
        case DDERR_UNSUPPORTED: return "DDERR_UNSUPPORTED";
        default: return "error";
    }
}

// The display for the window alone, and the game's mode on it: the two
// steps of taking full screen, at start and again after a switch.
bool take_exclusive(HWND hwnd) {
    const HRESULT result = display.ddraw->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    if (result != DD_OK) SetDisplayFault("SetCooperativeLevel", result);
    return result == DD_OK;
}

bool set_mode(int32_t width, int32_t height, int32_t bits_per_pixel) {
    const HRESULT result = display.ddraw->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height),
                                                         static_cast<DWORD>(bits_per_pixel));
    if (result != DD_OK) SetDisplayFault("SetDisplayMode", result);
    return result == DD_OK;
}

// Full screen, back from another program: the desktop has its own mode
// again, so the game's is set before the surface can be restored.
bool restore_full_screen() {
    if (!win32_backend.active) return false;
    HRESULT result = display.primary->Restore();
    if (display.mode_again || result == DDERR_WRONGMODE) {
        const uint32_t now = timeGetTime();
        if (static_cast<int32_t>(now - display.retry_at) < 0) return false;
        if (!take_exclusive(win32_backend.window.hwnd) ||
            !set_mode(display.width, display.height, display.bits_per_pixel)) {
            display.retry_at = now + 1000;  // no flashing mode changes on every frame
            return false;
        }
        display.mode_again = false;
        display.period_ms = RefreshPeriodMs();
        result = display.primary->Restore();
    }
    if (result != DD_OK) SetDisplayFault("Restore", result);
    return result == DD_OK;
}

}  // namespace

void SetDisplayFault(const char* call, HRESULT result) {
    std::snprintf(display.fault, sizeof display.fault, "%s: %s (0x%08lX)", call, result_name(result),
                  static_cast<unsigned long>(result));
}

uint32_t RefreshPeriodMs() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    DWORD hertz = 0;
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) hertz = mode.dmDisplayFrequency;
    // 0 and 1 stand for the hardware's default.
    if (hertz < 24 || hertz > 500) hertz = 60;
    return 1000 / hertz;
}

const char* PlatformDisplayFault() { return display.fault; }

bool PlatformOpenDisplay() {
    if (display.ddraw != nullptr) return true;
    const HRESULT result = DirectDrawCreate(nullptr, &display.ddraw, nullptr);
    if (result == DD_OK) {
        // The main loop's waits to the next refresh need the system's clock
        // to the millisecond, not its default 15.6 ms steps.
        if (!display.fine_clock) display.fine_clock = timeBeginPeriod(1) == TIMERR_NOERROR;
        return true;
    }
    display.ddraw = nullptr;
    SetDisplayFault("DirectDrawCreate", result);
    return false;
}

bool PlatformTakeDisplay(WindowHandle window) {
    if (display.ddraw == nullptr || window != &win32_backend.window || !window->alive) return false;
    return take_exclusive(window->hwnd);
}

bool PlatformSetDisplayMode(WindowHandle window, int32_t width, int32_t height,
                            int32_t bits_per_pixel) {
    if (display.ddraw == nullptr || window != &win32_backend.window || !window->alive) return false;
    if (width <= 0 || height <= 0 || bits_per_pixel <= 0) return false;
    if (!set_mode(width, height, bits_per_pixel)) return false;
    display.width = width;
    display.height = height;
    display.bits_per_pixel = bits_per_pixel;
    display.windowed = false;
    display.scale = 1;
    display.period_ms = RefreshPeriodMs();
    return true;
}

bool PlatformCreatePrimarySurface() {
    if (display.ddraw == nullptr || display.primary != nullptr) return false;
    clear_desc();
    display.desc.dwFlags = DDSD_CAPS;
    display.desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    const HRESULT result = display.ddraw->CreateSurface(&display.desc, &display.primary, nullptr);
    if (result != DD_OK) {
        display.primary = nullptr;
        SetDisplayFault("CreateSurface", result);
        return false;
    }
    if (display.windowed && !CreateWindowedSurfaces()) {
        ReleaseWindowedSurfaces();
        display.primary->Release();
        display.primary = nullptr;
        return false;
    }
    return true;
}

bool PlatformLockSurface(uint8_t** pixels, int32_t* pitch) {
    if (pixels == nullptr || pitch == nullptr || display.primary == nullptr || display.locked) return false;
    if (display.windowed) {
        // The game writes its own format into plain memory; showing converts it.
        display.locked = true;
        *pixels = display.frame;
        *pitch = display.width * 2;
        return true;
    }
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
    if (display.windowed) {
        ShowWindowedFrame();
        return;
    }
    display.primary->Unlock(display.desc.lpSurface);
}

bool PlatformSurfaceLost() {
    if (display.primary == nullptr) return false;
    if (display.mode_again || display.primary->IsLost() != DD_OK) return true;
    return display.converted != nullptr && display.converted->IsLost() != DD_OK;
}

bool PlatformRestoreSurface() {
    if (display.primary == nullptr) return false;
    if (!display.windowed) return restore_full_screen();
    HRESULT result = display.primary->Restore();
    if (result == DD_OK && display.converted != nullptr) result = display.converted->Restore();
    if (result != DD_OK) SetDisplayFault("Restore", result);
    return result == DD_OK;
}

void DisplayActivated(bool active) {
    // Leaving full screen gives the desktop its mode back (the system does
    // it); coming back sets the game's again.
    if (!active && !display.windowed && display.primary != nullptr) display.mode_again = true;
    if (active) display.retry_at = timeGetTime();
}

void PlatformReleaseDisplay() {
    PlatformUnlockSurface();
    ReleaseWindowedSurfaces();
    if (display.primary != nullptr) display.primary->Release();
    display.primary = nullptr;
    // Releasing DirectDraw gives the desktop its own mode back.
    if (display.ddraw != nullptr) display.ddraw->Release();
    display.ddraw = nullptr;
    display.windowed = false;
    display.mode_again = false;
    if (display.fine_clock) timeEndPeriod(1);
    display.fine_clock = false;
}

int32_t DisplayScale() { return display.windowed ? display.scale : 1; }

bool DisplayWindowed() { return display.windowed; }
