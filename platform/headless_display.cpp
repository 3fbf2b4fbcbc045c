// The headless back end's display surface and mouse: plain memory and
// injected motion.
#include <cstring>
#include <new>

#include "platform/headless.h"
#include "platform/headless_internal.h"

namespace {

// width == 0 means no mode is set. pitch starts at the minimum and only grows.
// PlatformReleaseDisplay keeps it, and only headless_reset_display returns it to
// HEADLESS_MIN_PITCH.
struct Display {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits_per_pixel = 0;
    int32_t pitch = HEADLESS_MIN_PITCH;
    // Both buffers are sized pitch * height when the surface is created, and both are freed
    // together.
    uint8_t* surface = nullptr;  // pitch * height bytes
    uint8_t* shown = nullptr;    // the copy of the last shown frame
    bool locked = false;
    bool lost = false;
    bool keep_shown = true;
    uint32_t pace_ms = 0;
    uint64_t shown_count = 0;
    int restore_count = 0;
    bool windowed = false;
    int32_t scale = 0;
    // Holds the reason from the last refusal and keeps it after later successes, until the display
    // is reset.
    const char* fault = "";
} display;

struct Mouse {
    bool open = false;
    bool captured = false;
    int32_t dx = 0;
    int32_t dy = 0;
} mouse;

// Computed in size_t, not int. For example, a 640x480 mode at the minimum pitch takes 1,280 * 480
// = 614,400 bytes.
size_t surface_bytes() {
    return static_cast<size_t>(display.pitch) * static_cast<size_t>(display.height);
}

// The buffers and their counters go, but the mode, pitch, pacing and keep_shown stay.
void free_surface() {
    delete[] display.surface;
    delete[] display.shown;
    display.surface = nullptr;
    display.shown = nullptr;
    display.locked = false;
    display.lost = false;
    display.shown_count = 0;
    display.restore_count = 0;
}

}  // namespace

void headless_reset_display() {
    free_surface();
    // free_surface must run first: assigning a fresh Display{} would otherwise drop the pointers
    // without deleting them.
    display = Display{};
    mouse = Mouse{};
}

// ---- Display ---------------------------------------------------------------

// A failure of a call the game tests, with the reason the display gives.
static bool refused(HeadlessFailure failure, const char* reason) {
    // Records a reason only when the call is actually made to fail; a passing call leaves the
    // earlier fault in place.
    if (!headless_failing(failure)) return false;
    display.fault = reason;
    return true;
}

bool PlatformOpenDisplay() { return !refused(HEADLESS_FAIL_OPEN_DISPLAY, "no display driver"); }

bool PlatformTakeDisplay(WindowHandle window) {
    // Only the live window may take the display; a stale or foreign handle is refused without
    // touching fault.
    return window != nullptr && window == HeadlessWindow() &&
           !refused(HEADLESS_FAIL_TAKE_DISPLAY, "the display is not the window's alone");
}

bool PlatformSetDisplayMode(WindowHandle window, int32_t width, int32_t height, int32_t bits_per_pixel) {
    if (window == nullptr || window != HeadlessWindow()) return false;
    // Room for at least one 16-bit row within the largest pitch.
    if (bits_per_pixel != 16 || width <= 0 || height <= 0 || width > HEADLESS_MAX_PITCH / 2 || height > 8192) {
        return false;
    }
    if (refused(HEADLESS_FAIL_DISPLAY_MODE, "no such display mode")) return false;
    display.width = width;
    display.height = height;
    display.bits_per_pixel = bits_per_pixel;
    // The pitch grows to fit the row and never shrinks. For example, width 1,000 needs 2,000
    // bytes, which replaces the default 1,280; width 640 needs 1,280 and leaves it unchanged.
    if (display.pitch < width * 2) display.pitch = width * 2;
    display.windowed = false;
    // A scale of 1 marks full screen, which is how HeadlessDisplayScale reports it.
    display.scale = 1;
    return true;
}

bool PlatformShowInWindow(WindowHandle window, int32_t width, int32_t height, int32_t scale) {
    if (window == nullptr || window != HeadlessWindow()) return false;
    if (width <= 0 || height <= 0 || width > HEADLESS_MAX_PITCH / 2 || height > 8192) return false;
    if (refused(HEADLESS_FAIL_SHOW_IN_WINDOW, "no window can show the frame")) return false;
    display.width = width;
    display.height = height;
    display.bits_per_pixel = 16;
    if (display.pitch < width * 2) display.pitch = width * 2;
    display.windowed = true;
    // A scale below 1, such as 0 or a negative value, is taken as 1.
    display.scale = scale < 1 ? 1 : scale;
    return true;
}

const char* PlatformDisplayFault() { return display.fault; }

// Nothing here paces the loop, so returning at once is all this call needs to do.
void PlatformAwaitNextPass() {}

bool HeadlessDisplayWindowed() { return display.windowed; }
int32_t HeadlessDisplayScale() { return display.scale; }

bool PlatformCreatePrimarySurface() {
    // A surface needs a mode first, and a second surface is refused until PlatformReleaseDisplay
    // frees the first.
    if (display.width == 0 || display.surface != nullptr ||
        refused(HEADLESS_FAIL_CREATE_SURFACE, "no memory for the surface")) {
        return false;
    }
    // nothrow turns an allocation failure into null. If either buffer is missing, both are freed
    // and the counters cleared.
    display.surface = new (std::nothrow) uint8_t[surface_bytes()];
    display.shown = new (std::nothrow) uint8_t[surface_bytes()];
    if (display.surface == nullptr || display.shown == nullptr) {
        free_surface();
        return false;
    }
    // Only the drawable surface is filled. The copy stays unwritten, and HeadlessShownFrame hides
    // it until the first shown frame.
    std::memset(display.surface, HEADLESS_SURFACE_FILL, surface_bytes());
    return true;
}

bool PlatformLockSurface(uint8_t** pixels, int32_t* pitch) {
    if (pixels == nullptr || pitch == nullptr) return false;
    // A surface that is already locked cannot be locked again, so a lock always pairs with one
    // unlock.
    if (display.surface == nullptr || display.locked || display.lost || headless_failing(HEADLESS_FAIL_LOCK)) {
        return false;
    }
    display.locked = true;
    *pixels = display.surface;
    *pitch = display.pitch;
    return true;
}

void PlatformUnlockSurface() {
    if (!display.locked) return;
    display.locked = false;
    if (display.pace_ms != 0) {
        // With pacing on and input waiting, the lock is released but the frame is dropped: nothing
        // is counted or copied, and the clock stays put.
        if (HeadlessWaitingMessages() > 0) return;
        headless_advance_clock(display.pace_ms);
    }
    display.shown_count += 1;
    // The whole pitch * height is copied, padding bytes past each row included.
    if (display.keep_shown) std::memcpy(display.shown, display.surface, surface_bytes());
}

void HeadlessPaceDisplay(uint32_t period_ms) { display.pace_ms = period_ms; }

bool PlatformSurfaceLost() { return display.lost; }

bool PlatformRestoreSurface() {
    // Restoring does not refill the surface, and it succeeds and counts even when the surface was
    // never lost.
    if (display.surface == nullptr || headless_failing(HEADLESS_FAIL_RESTORE)) return false;
    display.lost = false;
    display.restore_count += 1;
    return true;
}

void PlatformReleaseDisplay() {
    // The pitch is kept, so a later surface is created with the grown or chosen pitch.
    free_surface();
    display.width = 0;
    display.height = 0;
    display.bits_per_pixel = 0;
}

bool HeadlessSetSurfacePitch(int32_t pitch) {
    // A pitch that is odd, or narrower than the current mode's row, is refused. For example, with
    // width 1,000, a pitch of 1,800 fails because the row needs 2,000 bytes.
    if (pitch < HEADLESS_MIN_PITCH || pitch > HEADLESS_MAX_PITCH || pitch % 2 != 0 || pitch < display.width * 2) {
        return false;
    }
    if (display.surface != nullptr) return false;  // the surface keeps the pitch it was made with
    display.pitch = pitch;
    return true;
}

int32_t HeadlessSurfacePitch() { return display.pitch; }
int32_t HeadlessDisplayWidth() { return display.width; }
int32_t HeadlessDisplayHeight() { return display.height; }
int32_t HeadlessDisplayBitsPerPixel() { return display.bits_per_pixel; }
bool HeadlessSurfaceExists() { return display.surface != nullptr; }
bool HeadlessSurfaceLocked() { return display.locked; }
uint64_t HeadlessShownFrameCount() { return display.shown_count; }

const uint8_t* HeadlessShownFrame() {
    // The copy is hidden when copying is off, even if frames were shown earlier, because it may be
    // stale.
    return display.shown_count > 0 && display.keep_shown ? display.shown : nullptr;
}

uint16_t HeadlessShownPixel(int32_t x, int32_t y) {
    const uint8_t* frame = HeadlessShownFrame();
    if (frame == nullptr || x < 0 || y < 0 || x >= display.width || y >= display.height) return 0;
    const uint8_t* at = frame + static_cast<size_t>(y) * static_cast<size_t>(display.pitch) + 2 * static_cast<size_t>(x);
    // The pixel is read low byte first. For example, bytes 0x34 then 0x12 give 0x1234.
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

void HeadlessKeepShownFrames(bool keep) { display.keep_shown = keep; }

void HeadlessLoseSurface() {
    // Without a surface there is nothing to lose, and lost stays false.
    if (display.surface == nullptr) return;
    std::memset(display.surface, HEADLESS_SURFACE_FILL, surface_bytes());
    display.lost = true;
}

int HeadlessRestoreCount() { return display.restore_count; }

// ---- Mouse -----------------------------------------------------------------

bool PlatformOpenMouse(WindowHandle window) {
    // Opening discards motion injected before, so the first read reports only motion after the
    // open.
    if (window == nullptr || window != HeadlessWindow() || headless_failing(HEADLESS_FAIL_OPEN_MOUSE)) return false;
    mouse.open = true;
    mouse.dx = 0;
    mouse.dy = 0;
    return true;
}

bool PlatformReadMouse(MouseState* state) {
    if (state == nullptr) return false;
    *state = MouseState{};
    if (!mouse.open || headless_failing(HEADLESS_FAIL_READ_MOUSE)) return false;
    state->lX = mouse.dx;
    state->lY = mouse.dy;
    // A read consumes the motion: a second read with no new injection reports 0, 0.
    mouse.dx = 0;
    mouse.dy = 0;
    return true;
}

void PlatformCloseMouse() {
    // Closing the mouse also releases the pointer capture.
    mouse.open = false;
    mouse.captured = false;
}

void PlatformCapturePointer(bool captured) { mouse.captured = captured; }

void HeadlessMoveMouse(int32_t dx, int32_t dy) {
    // Saturating: a test may inject any amount.
    const auto add = [](int32_t a, int32_t b) {
        const int64_t sum = int64_t{a} + b;
        // The sum is clamped to the int32 range. For example, INT32_MAX plus 1 stays INT32_MAX
        // instead of wrapping to negative.
        return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
    };
    mouse.dx = add(mouse.dx, dx);
    mouse.dy = add(mouse.dy, dy);
}

bool HeadlessMouseOpen() { return mouse.open; }
bool HeadlessPointerCaptured() { return mouse.captured; }
