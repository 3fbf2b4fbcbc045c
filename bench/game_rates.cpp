// The real program's rates on the SDL2 back end: the frames per second its
// main loop shows and the ticks per second its timer gives, each over a
// stretch of real time. Start it in a folder holding the game's data (the
// script game_rates.sh does that, under a virtual X server):
//   game_rates [SECONDS]     (10 unless given)
// It spends SECONDS in the menu, where each tick steps the menu's animation
// counter (counting the ticks), then SECONDS in level 1, then quits by F12.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/platform.h"
#include "shell/devices.h"
#include "shell/game_main.h"
#include "shell/globals.h"
#include "sim/world.h"

namespace {

using Clock = std::chrono::steady_clock;

// The animation counter runs 0..50 and starts again.
constexpr int32_t MENU_COUNTER_CYCLE = 51;

int32_t menu_counter() {
    const std::lock_guard<std::recursive_mutex> lock(world_mutex);
    return world.menu_anim_counter;
}

int32_t game_state() {
    const std::lock_guard<std::recursive_mutex> lock(world_mutex);
    return world.GameState;
}

// Main-loop passes (a frame each) for the given time; ticks counted by the
// menu's counter while in the menu. False when the program quit meanwhile.
bool measure(const char* what, double seconds) {
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    long frames = 0;
    long ticks = 0;
    int32_t last_counter = menu_counter();
    int32_t exit_code = 0;
    auto now = start;
    while (now < end) {
        if (MainLoopPass(&exit_code)) return false;
        ++frames;
        const int32_t counter = menu_counter();
        ticks += (counter - last_counter + MENU_COUNTER_CYCLE) % MENU_COUNTER_CYCLE;
        last_counter = counter;
        now = Clock::now();
    }
    const double elapsed = std::chrono::duration<double>(now - start).count();
    std::printf("%s: %ld frames in %.3f s = %.1f frames per second", what, frames, elapsed, frames / elapsed);
    if (ticks > 0) std::printf("; %ld ticks = %.3f ticks per second", ticks, ticks / elapsed);
    std::printf("\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: game_rates [SECONDS]\n");
        return 2;
    }
    if (!StartGame()) {
        std::fprintf(stderr, "game_rates: the game did not start (see Log.txt)\n");
        return 1;
    }
    bool running = measure("menu", seconds);
    if (running) {
        PlatformPostMessage(main_window, WM_KEYDOWN, VK_ESCAPE, 0);
        PlatformPostMessage(main_window, WM_KEYUP, VK_ESCAPE, 0);
        int32_t ignored = 0;
        while (game_state() == MENU && !MainLoopPass(&ignored)) {
        }
        running = game_state() == PLAYING && measure("level 1", seconds);
    }
    if (running) {
        PlatformPostMessage(main_window, WM_KEYDOWN, VK_F12, 0);
        int32_t ignored = 0;
        while (!MainLoopPass(&ignored)) {
        }
    }
    GameShutdown();
    return 0;
}
