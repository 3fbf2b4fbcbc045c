// One pass of the main loop drawing the play screen at the heaviest load, on
// the back end the program is linked with: the frame composed, copied onto
// the display's surface and shown. The game starts as the program does, then
// its tick's timer is stopped so that nothing changes the world and every
// pass draws the same frame. Start it in a folder holding the game's data
// (bench/pass_bench.sh does that under a virtual X server; in the web build
// the data is preloaded and bench/web_pass_bench.mjs runs it in Chromium):
//   pass_bench [PASSES]     (500 unless given)
// It prints one line, times in microseconds:
//   pass_bench: passes=500 median_us=812.4 q1_us=790.2 q3_us=850.9
// Natively the passes run back to back; in the page the browser calls one
// pass per display frame, as it calls the game's. Natively showing ends with
// SDL's present; in the page with putImageData into the canvas, which the
// browser paints after the pass, outside the time measured.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "bench_world.h"
#include "shell/devices.h"
#include "shell/game_main.h"
#include "sim/world.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_PASSES = 500;
// Passes before the timed ones: the first frames fill caches and, in the
// page, let the engine compile the code on its hot paths.
constexpr int WARM_UP_PASSES = 30;
constexpr int MOST_PASSES = 1000000;

int passes_wanted = DEFAULT_PASSES;
int passes_run = 0;
std::vector<double> pass_us;

// Linear between the two nearest ranks, so that quartiles of a small sample
// still move smoothly.
double quantile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

void report() {
    std::vector<double> sorted = pass_us;
    std::sort(sorted.begin(), sorted.end());
    std::printf("pass_bench: passes=%d median_us=%.1f q1_us=%.1f q3_us=%.1f\n", static_cast<int>(sorted.size()),
                quantile(sorted, 0.5), quantile(sorted, 0.25), quantile(sorted, 0.75));
    std::fflush(stdout);
}

// Runs one pass, timing it once the warm-up is over. False once every timed
// pass has run, or when the game quit.
bool timed_pass() {
    int32_t exit_code = 0;
    const auto start = Clock::now();
    const bool quit = MainLoopPass(&exit_code);
    const auto end = Clock::now();
    if (quit) {
        std::fprintf(stderr, "pass_bench: the game quit after %d passes\n", passes_run);
        return false;
    }
    if (passes_run++ >= WARM_UP_PASSES) {
        pass_us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return passes_run < WARM_UP_PASSES + passes_wanted;
}

void finish() {
    if (static_cast<int>(pass_us.size()) == passes_wanted) report();
    GameShutdown();
}

#ifdef __EMSCRIPTEN__
void display_frame() {
    if (timed_pass()) return;
    emscripten_cancel_main_loop();
    finish();
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) passes_wanted = std::atoi(argv[1]);
    if (argc > 2 || passes_wanted < 1 || passes_wanted > MOST_PASSES) {
        std::fprintf(stderr, "usage: pass_bench [PASSES]   (1 to %d, %d unless given)\n", MOST_PASSES,
                     DEFAULT_PASSES);
        return 2;
    }
    if (!StartGame()) {
        std::fprintf(stderr, "pass_bench: the game did not start (see Log.txt)\n");
        return 1;
    }
    // Without its tick the world stands still: every pass draws the same
    // frame, the busiest the play screen has.
    PlatformKillTimer(tick_timer);
    tick_timer = 0;
    {
        const std::lock_guard<std::recursive_mutex> lock(world_mutex);
        build_max_load_world();
        give_every_actor_a_shot();
    }
    pass_us.reserve(static_cast<size_t>(passes_wanted));
#ifdef __EMSCRIPTEN__
    // main returns at once; the browser goes on calling display_frame.
    emscripten_set_main_loop(display_frame, 0, EM_FALSE);
    return 0;
#else
    while (timed_pass()) {
    }
    finish();
    return static_cast<int>(pass_us.size()) == passes_wanted ? 0 : 1;
#endif
}
