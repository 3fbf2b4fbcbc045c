#include "shell/devices.h"

#include <cstdio>
#include <mutex>
#include <new>

#include "flow/game_flow.h"
#include "flow/program_state.h"
#include "render/font.h"
#include "render/text.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "shell/session_record.h"
#include "sim/log_writer.h"
#include "sim/tick.h"
#include "sim/world.h"

bool display_ready = false;
bool primary_surface_ready = false;
uint8_t* video_buffer = nullptr;
bool mouse_acquired = false;
MouseState mouse_state = {};
uint32_t tick_timer = 0;
bool first_frame_shown = false;

namespace {

constexpr int32_t DISPLAY_BITS_PER_PIXEL = 16;

void log_line(const char* text) {
    if (game_log != nullptr) game_log->Write(text);
}

}  // namespace

int32_t GameInit() {
    // The display belongs to the window: without one there is nothing to
    // take full screen.
    if (main_window == nullptr) return 0;
    if (!PlatformOpenDisplay()) return 0;
    log_line("DirectDrawCreate passed");
    if (!PlatformTakeDisplay(main_window)) return 0;
    log_line("SetCooperativeLevel passed");
    if (!PlatformSetDisplayMode(main_window, SCREEN_WIDTH, SCREEN_HEIGHT, DISPLAY_BITS_PER_PIXEL)) {
        return 0;
    }
    display_ready = true;

    // No lock has reported a pitch yet: the line below says 0, as the
    // surface's record does before its first lock.
    surface_pitch = 0;
    first_frame_shown = false;
    if (!PlatformCreatePrimarySurface()) return 0;
    primary_surface_ready = true;
    log_line("CreateSurface passed");
    char line[64];
    std::snprintf(line, sizeof line, "mem_pitch=%d", surface_pitch);
    log_line(line);

    video_buffer = new (std::nothrow) uint8_t[VIDEO_BUFFER_BYTES];
    if (video_buffer == nullptr) return 0;
    log_line("Create video_buffer passed");

    mouse_state = MouseState{};
    mouse_acquired = PlatformOpenMouse(main_window);
    log_line(mouse_acquired ? "set mouse passed" : "set mouse failed, turning by keys only");

    tick_timer = PlatformStartTimer(world.tick_period_ms, tick_resolution_ms,
                                    SessionRecording() ? RecordedTick : SimulationTick, 0);
    if (tick_timer == 0) return 0;

    // The tick is running already; in the menu, where the game starts, it
    // leaves the actors alone, and the lock keeps it out meanwhile anyway.
    const std::lock_guard<std::recursive_mutex> lock(world_mutex);
    level_start_reset();
    return 1;
}

int32_t GameShutdown() {
    delete game_font;
    game_font = nullptr;
    // A tick that is running finishes first; from here on nothing but this
    // thread touches the world.
    PlatformKillTimer(tick_timer);
    tick_timer = 0;
    if (mouse_acquired) PlatformCloseMouse();
    mouse_acquired = false;
    if (display_ready || primary_surface_ready) PlatformReleaseDisplay();
    primary_surface_ready = false;
    display_ready = false;
    delete[] video_buffer;
    video_buffer = nullptr;
    log_line("all deleted, closing log");
    delete game_log;  // writes "theend"
    game_log = nullptr;
    return 1;
}

bool RestoreLostSurface() {
    if (!primary_surface_ready) return false;
    if (PlatformSurfaceLost()) PlatformRestoreSurface();
    return true;
}
