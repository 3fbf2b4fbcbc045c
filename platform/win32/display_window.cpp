// The game in a normal window: DirectDraw shares the desktop, a clipper keeps
// the blit inside the window, and every frame is converted from 5-6-5 into a
// surface of the desktop's own format, then blitted onto the window's inside
// (stretched by the whole scale).
#include "platform/win32/display_state.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The same style sizes the outer frame in fit_window and is set on the window in
// PlatformShowInWindow, so the inside comes out exactly the scaled frame's size.
constexpr DWORD WINDOWED_STYLE = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

// A channel of the desktop's format: where its bits lie in a pixel.
struct Channel {
    // Position of the mask's lowest set bit.
    int shift = 0;
    // Count of set bits running up from shift.
    int bits = 0;
};

Channel channel_of(DWORD mask) {
    Channel channel;
    // A zero mask would never leave the first loop; its zero bits make make_conversion refuse the
    // format.
    if (mask == 0) return channel;
    // For example, mask 0x07E0 gives shift 5 and then bits 6.
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++channel.shift;
    }
    while ((mask & 1u) != 0) {
        mask >>= 1;
        ++channel.bits;
    }
    return channel;
}

// A 5- or 6-bit value widened to 8 bits by repeating its top bits, as the
// system widens 16-bit pixels for a deeper screen, then narrowed to the
// channel's width and put in its place.
uint32_t place(uint32_t value, int value_bits, const Channel& channel) {
    // Worked: 5-bit 31 gives (31 << 3) | (31 >> 2) = 248 | 7 = 255, and 6-bit 63 gives 252 | 3 =
    // 255, so full intensity stays full; 5-bit 16 gives 128 | 4 = 132.
    uint32_t wide = (value << (8 - value_bits)) | (value >> (2 * value_bits - 8));
    // A 5-bit channel keeps the top bits: 255 >> 3 = 31.
    if (channel.bits < 8) wide >>= 8 - channel.bits;
    if (channel.bits > 8) wide <<= channel.bits - 8;
    return wide << channel.shift;
}

// The desktop's pixel for every 5-6-5 pixel: red and blue by 5 bits, green
// by 6, looked up per channel.
struct Conversion {
    // Indexed by the 5-6-5 field value; the three entries are ORed into one desktop pixel.
    uint32_t red[32], green[64], blue[32];
    int bytes_per_pixel = 0;
};

// Filled by make_conversion each time CreateWindowedSurfaces runs, and read by every convert_row.
Conversion conversion;

bool make_conversion(const DDPIXELFORMAT& format) {
    if ((format.dwFlags & DDPF_RGB) == 0) return false;
    const int bits = static_cast<int>(format.dwRGBBitCount);
    // bytes_per_pixel below takes 2, 3 or 4 from these counts.
    if (bits != 16 && bits != 24 && bits != 32) return false;  // no palettes
    const Channel red = channel_of(format.dwRBitMask);
    const Channel green = channel_of(format.dwGBitMask);
    const Channel blue = channel_of(format.dwBBitMask);
    if (red.bits == 0 || green.bits == 0 || blue.bits == 0) return false;
    for (uint32_t v = 0; v < 32; ++v) {
        conversion.red[v] = place(v, 5, red);
        conversion.blue[v] = place(v, 5, blue);
    }
    for (uint32_t v = 0; v < 64; ++v) conversion.green[v] = place(v, 6, green);
    conversion.bytes_per_pixel = bits / 8;
    return true;
}

void convert_row(const uint16_t* from, uint8_t* to, int32_t width) {
    for (int32_t x = 0; x < width; ++x) {
        const uint16_t p = from[x];
        // Red is the top 5 bits, green the middle 6 and blue the low 5: 0xF800 looks up red[31],
        // green[0], blue[0].
        const uint32_t pixel = conversion.red[p >> 11] | conversion.green[(p >> 5) & 63] | conversion.blue[p & 31];
        switch (conversion.bytes_per_pixel) {
            // Copies the first bytes of the 32-bit value, which on little-endian Windows are its
            // low bytes, where the channels lie.
            case 2: std::memcpy(to + x * 2, &pixel, 2); break;
            case 3: std::memcpy(to + x * 3, &pixel, 3); break;
            default: std::memcpy(to + x * 4, &pixel, 4); break;
        }
    }
}

// The largest whole scale up to `wanted` at which the framed window fits the
// desktop's work area, and the window's outer rectangle there, centred.
int32_t fit_window(int32_t width, int32_t height, int32_t wanted, RECT* outer) {
    // The whole screen stands in if SystemParametersInfoA cannot fill in the work area.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int32_t scale = wanted < 1 ? 1 : wanted;
    // Counts down from the wanted scale; scale 1 is always taken, so the loop ends.
    for (;; --scale) {
        RECT frame = {0, 0, width * scale, height * scale};
        AdjustWindowRectEx(&frame, WINDOWED_STYLE, FALSE, 0);
        const LONG w = frame.right - frame.left;
        const LONG h = frame.bottom - frame.top;
        // A 320-by-240 frame asked for at 4 is 960 pixels high inside; if the caption and borders
        // push it past the work area, 3 is tried.
        if ((w <= work.right - work.left && h <= work.bottom - work.top) || scale == 1) {
            const LONG x = work.left + (work.right - work.left - w) / 2;
            const LONG y = work.top + (work.bottom - work.top - h) / 2;
            *outer = RECT{x < work.left ? work.left : x, y < work.top ? work.top : y, 0, 0};
            outer->right = outer->left + w;
            outer->bottom = outer->top + h;
            return scale;
        }
    }
}

}  // namespace

bool PlatformShowInWindow(WindowHandle window, int32_t width, int32_t height, int32_t scale) {
    if (display.ddraw == nullptr || window != &win32_backend.window || !window->alive) return false;
    if (width <= 0 || height <= 0) return false;
    // Gives up exclusive full screen: DirectDraw shares the desktop and its mode.
    const HRESULT result = display.ddraw->SetCooperativeLevel(window->hwnd, DDSCL_NORMAL);
    if (result != DD_OK) {
        SetDisplayFault("SetCooperativeLevel", result);
        return false;
    }
    RECT outer;
    // May be smaller than the scale asked for.
    display.scale = fit_window(width, height, scale, &outer);
    display.width = width;
    display.height = height;
    // The frame is 5-6-5, two bytes a pixel, as PlatformLockSurface's pitch assumes.
    display.bits_per_pixel = 16;
    display.windowed = true;
    display.period_ms = RefreshPeriodMs();
    // SWP_FRAMECHANGED below makes the system apply the new style's frame.
    SetWindowLongPtrA(window->hwnd, GWL_STYLE, static_cast<LONG_PTR>(WINDOWED_STYLE));
    SetWindowPos(window->hwnd, HWND_TOP, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    return true;
}

// Needs display.primary and the size already set; on failure the caller releases whatever was made
// so far.
bool CreateWindowedSurfaces() {
    HRESULT result = display.ddraw->CreateClipper(0, &display.clipper, nullptr);
    // Limits blits onto the desktop-wide primary surface to the window's visible parts.
    if (result == DD_OK) result = display.clipper->SetHWnd(0, win32_backend.window.hwnd);
    if (result == DD_OK) result = display.primary->SetClipper(display.clipper);
    if (result != DD_OK) {
        SetDisplayFault("clipper", result);
        return false;
    }
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    // No pixel format is asked for, so the surface takes the desktop's, which is read back below.
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = static_cast<DWORD>(display.width);
    desc.dwHeight = static_cast<DWORD>(display.height);
    result = display.ddraw->CreateSurface(&desc, &display.converted, nullptr);
    if (result != DD_OK) {
        display.converted = nullptr;
        SetDisplayFault("CreateSurface (the window's frame)", result);
        return false;
    }
    DDPIXELFORMAT format = {};
    format.dwSize = sizeof format;
    result = display.converted->GetPixelFormat(&format);
    if (result != DD_OK || !make_conversion(format)) {
        std::snprintf(display.fault, sizeof display.fault,
                      "the desktop's pixel format (%lu bits per pixel) cannot show the game",
                      static_cast<unsigned long>(format.dwRGBBitCount));
        return false;
    }
    // Two bytes per pixel: 320 by 240 needs 153600 bytes.
    const size_t bytes = static_cast<size_t>(display.width) * static_cast<size_t>(display.height) * 2;
    display.frame = new (std::nothrow) uint8_t[bytes];
    if (display.frame == nullptr) {
        std::snprintf(display.fault, sizeof display.fault, "no memory for the window's frame");
        return false;
    }
    // A frame not yet drawn shows black.
    std::memset(display.frame, 0, bytes);
    return true;
}

void ShowWindowedFrame() {
    const HWND hwnd = win32_backend.window.hwnd;
    // Nothing is shown while the window is minimized.
    if (display.converted == nullptr || hwnd == nullptr || IsIconic(hwnd)) return;
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof desc;
    // Every row is rewritten, so the old contents need not be read.
    if (display.converted->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr) != DD_OK) return;
    if (desc.lpSurface != nullptr) {
        const auto* from = reinterpret_cast<const uint16_t*>(display.frame);
        auto* to = static_cast<uint8_t*>(desc.lpSurface);
        for (int32_t row = 0; row < display.height; ++row) {
            // Source rows are packed width pixels apart; destination rows are lPitch bytes apart,
            // which may exceed the row's pixels.
            convert_row(from + static_cast<ptrdiff_t>(row) * display.width,
                        to + static_cast<ptrdiff_t>(row) * desc.lPitch, display.width);
        }
    }
    // Unlocked whenever Lock succeeded, even if it gave no pointer.
    display.converted->Unlock(desc.lpSurface);
    POINT corner = {0, 0};
    // The primary surface covers the whole desktop, so the target is in screen coordinates.
    ClientToScreen(hwnd, &corner);
    const RECT target = {corner.x, corner.y, corner.x + display.width * display.scale,
                         corner.y + display.height * display.scale};
    // The source is width by height and the target scale times that, so Blt stretches it.
    display.primary->Blt(const_cast<RECT*>(&target), display.converted, nullptr, DDBLT_WAIT, nullptr);
}

// Each pointer is checked or may be null, so this also undoes a half-finished
// CreateWindowedSurfaces.
void ReleaseWindowedSurfaces() {
    if (display.converted != nullptr) display.converted->Release();
    display.converted = nullptr;
    if (display.clipper != nullptr) display.clipper->Release();
    display.clipper = nullptr;
    delete[] display.frame;
    display.frame = nullptr;
}
