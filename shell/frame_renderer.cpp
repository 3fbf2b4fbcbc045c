// The frame cycle's device side: the mouse read before composing, the
// copy onto the display surface after it.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "flow/compose_frame.h"
#include "flow/program_state.h"
#include "render/raster.h"
#include "shell/devices.h"
#include "shell/globals.h"
#include "sim/log_writer.h"

namespace {

void show_frame() {
    RestoreLostSurface();
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    // The pitch is cleared before every lock, so that after a failed lock
    // F11 reports 0 rather than an older surface's pitch.
    surface_pitch = 0;
    if (!PlatformLockSurface(&pixels, &pitch)) return;  // the display keeps its last frame
    surface_pitch = pitch;
    // A surface narrower than the frame cannot take its rows: showing
    // nothing beats writing past the surface's memory.
    if (pixels == nullptr || pitch < FRAME_PITCH) {
        PlatformUnlockSurface();
        return;
    }
    if (!first_frame_shown) {
        first_frame_shown = true;
        char line[64];
        std::snprintf(line, sizeof line, " firsttime draw mem_pitch=%d", pitch);
        if (game_log != nullptr) game_log->Write(line);
    }
    for (int32_t row = 0; row < SCREEN_HEIGHT; ++row) {
        std::memcpy(pixels + static_cast<ptrdiff_t>(row) * pitch,
                    video_buffer + static_cast<ptrdiff_t>(row) * FRAME_PITCH, FRAME_PITCH);
    }
    PlatformUnlockSurface();
}

// The mouse's sideways motion as the player's turn, times the sensitivity
// the player set; the parts of a degree left over are kept for the next
// frame, so that a slow hand still turns at a low sensitivity.
int32_t turn_of_mouse(int32_t motion) {
    if (mouse_sensitivity == 1.0) return motion;
    const double turn = motion * mouse_sensitivity + mouse_turn_carried;
    const double whole = std::trunc(turn);
    mouse_turn_carried = turn - whole;
    if (whole > INT32_MAX) return INT32_MAX;
    if (whole < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(whole);
}

}  // namespace

int32_t FrameRenderer() {
    // A quitting game reads no device and draws nothing.
    if (quit_requested != 0) return 0;
    // A failed read counts as no motion, so the player is never turned by
    // counts nobody made.
    if (!mouse_acquired || !PlatformReadMouse(&mouse_state)) mouse_state = MouseState{};
    if (video_buffer == nullptr) return 1;
    if (ComposeFrame(video_buffer, turn_of_mouse(mouse_state.lX)) == 0) return 0;
    show_frame();
    return 1;
}
