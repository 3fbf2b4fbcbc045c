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

char start_fault_what[STARTUP_FAULT_CAPACITY] = "";
char start_fault_detail[STARTUP_FAULT_CAPACITY] = "";

namespace {

constexpr int32_t DISPLAY_BITS_PER_PIXEL = 16;

void log_line(const char* text) {
    if (game_log != nullptr) game_log->Write(text);
}

// Notes why the start failed, for the caller to tell the player; returns 0,
// GameInit's failure.
int32_t fail(const char* what, const char* detail) {
    std::snprintf(start_fault_what, sizeof start_fault_what, "%s", what);
    std::snprintf(start_fault_detail, sizeof start_fault_detail, "%s", detail != nullptr ? detail : "");
    return 0;
}

// Full screen at the game's mode unless a window was asked for; a window
// when full screen cannot be had. False, with the reasons noted, when
// neither can show the game.
bool show_display() {
    // The back ends' reasons are short; what does not fit here is cut.
    char full_screen_fault[STARTUP_FAULT_CAPACITY / 3] = "";
    if (!display_in_window) {
        if (PlatformTakeDisplay(main_window)) {
            log_line("SetCooperativeLevel passed");
            if (PlatformSetDisplayMode(main_window, SCREEN_WIDTH, SCREEN_HEIGHT, DISPLAY_BITS_PER_PIXEL)) {
                return true;
            }
        }
        std::snprintf(full_screen_fault, sizeof full_screen_fault, "%s", PlatformDisplayFault());
        char line[sizeof full_screen_fault + 96];
        std::snprintf(line, sizeof line, "full screen %d x %d x %d cannot be set (%s), showing the game in a window",
                      SCREEN_WIDTH, SCREEN_HEIGHT, DISPLAY_BITS_PER_PIXEL, full_screen_fault);
        log_line(line);
    }
    if (PlatformShowInWindow(main_window, SCREEN_WIDTH, SCREEN_HEIGHT, window_scale)) {
        if (display_in_window) log_line("showing the game in a window, as asked");
        return true;
    }
    char detail[STARTUP_FAULT_CAPACITY];
    if (display_in_window) {
        std::snprintf(detail, sizeof detail, "window: %s", PlatformDisplayFault());
    } else {
        std::snprintf(detail, sizeof detail, "full screen: %s; window: %s", full_screen_fault, PlatformDisplayFault());
    }
    fail("the display cannot show the game", detail);
    return false;
}

}  // namespace

int32_t GameInit() {
    start_fault_what[0] = '\0';
    start_fault_detail[0] = '\0';
    // The display belongs to the window: without one there is nothing to
    // take full screen.
    if (main_window == nullptr) return fail("no window", "");
    if (!PlatformOpenDisplay()) return fail("the display cannot be opened", PlatformDisplayFault());
    log_line("DirectDrawCreate passed");
    if (!show_display()) return 0;
    display_ready = true;

    // No lock has reported a pitch yet: the line below says 0, as the
    // surface's record does before its first lock.
    surface_pitch = 0;
    first_frame_shown = false;
    if (!PlatformCreatePrimarySurface()) return fail("the display's surface cannot be made", PlatformDisplayFault());
    primary_surface_ready = true;
    log_line("CreateSurface passed");
    char line[64];
    std::snprintf(line, sizeof line, "mem_pitch=%d", surface_pitch);
    log_line(line);

    video_buffer = new (std::nothrow) uint8_t[VIDEO_BUFFER_BYTES];
    if (video_buffer == nullptr) return fail("no memory for the frame", "");
    log_line("Create video_buffer passed");

    mouse_state = MouseState{};
    mouse_acquired = PlatformOpenMouse(main_window);
    log_line(mouse_acquired ? "set mouse passed" : "set mouse failed, turning by keys only");

    tick_timer = PlatformStartTimer(world.tick_period_ms, tick_resolution_ms,
                                    SessionRecording() ? RecordedTick : SimulationTick, 0);
    if (tick_timer == 0) return fail("the tick's timer cannot be started", "");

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
    // Also after a start that failed half-way through the display's set-up.
    PlatformReleaseDisplay();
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
