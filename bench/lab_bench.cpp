// The bot lab's pace: ticks per second of arena-lab battle, round by round
// in child processes as the lab runs them, on every shipped level with the
// autopilot against the real plug-in; the tick with the autopilot at the
// heaviest load the game allows (101 actors, 101 walls); and, with --soak,
// a million ticks of battles in one process with a frame composed every
// few ticks, reporting the resident memory after the first minute and at
// the end.
//
//   lab_bench [--rounds N] [--max-load] [--soak [TICKS]]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench_world.h"
#include "flow/compose_frame.h"
#include "render/frame.h"
#include "render/raster.h"
#include "sim/tick.h"
#include "sim/world.h"
#include "tools/lab/autopilot.h"
#include "tools/lab/battle.h"
#include "tools/lab/lab_level.h"
#include "tools/lab/plugin_host.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double TICKS_PER_SECOND_OF_PLAY = 20;

// Processor time of this process and its finished children: the machine
// may be shared, and this is what the work itself took.
double cpu_seconds() {
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) + seconds(children.ru_stime);
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long resident_kib() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long pages = 0;
    long resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

bool resolve(int number, LabLevel& level) {
    std::string error;
    if (!resolve_level(std::to_string(number), ARENA_RUN_DIR, 0, level, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

void every_level(const LoadedPlugin& plugin, int32_t rounds) {
    BattleOptions options;
    options.rounds = rounds;
    int64_t all_ticks = 0;
    const Clock::time_point all_start = Clock::now();
    const double all_cpu = cpu_seconds();
    std::printf("%-6s %8s %10s %12s %14s\n", "level", "ticks", "seconds", "ticks/s", "ticks/cpu-s");
    for (int n = 0; n <= 10; ++n) {
        LabLevel level;
        if (!resolve(n, level)) return;
        const Clock::time_point start = Clock::now();
        const double cpu_start = cpu_seconds();
        const LevelSummary summary = run_level(plugin, level, options, nullptr, nullptr);
        const double seconds = seconds_since(start);
        int64_t ticks = 0;
        for (const RoundResult& r : summary.rounds) ticks += r.ticks;
        all_ticks += ticks;
        std::printf("%-6d %8lld %10.2f %12.0f %14.0f\n", n, static_cast<long long>(ticks), seconds, ticks / seconds,
                    ticks / (cpu_seconds() - cpu_start));
    }
    const double seconds = seconds_since(all_start);
    const double cpu = cpu_seconds() - all_cpu;
    std::printf("all eleven levels, %d rounds each: %lld ticks in %.2f s (%.2f s of processor time), %.0f ticks/s, "
                "%.0f times real time (%.0f by processor time)\n",
                rounds, static_cast<long long>(all_ticks), seconds, cpu, all_ticks / seconds,
                all_ticks / seconds / TICKS_PER_SECOND_OF_PLAY, all_ticks / cpu / TICKS_PER_SECOND_OF_PLAY);
}

// The heaviest world, played by the autopilot, in this process.
void max_load(const LoadedPlugin& plugin) {
    route_bot_move(&plugin, nullptr, nullptr);
    auto frame = std::make_unique<uint8_t[]>(FRAME_BYTES);
    constexpr int64_t TICKS = 2000;
    // The player is immune (cheat mode), so that the load stays: a hundred
    // bots at once would end a round in a few ticks. The world starts again
    // once a tenth of the bots are gone.
    Autopilot pilot;
    auto restart = [&pilot](int64_t t) {
        build_max_load_world();
        world.cheat_mode = 1;
        autopilot_start(pilot, static_cast<uint64_t>(t));
    };
    restart(0);
    int64_t restarts = 0;
    const Clock::time_point start = Clock::now();
    const double cpu_start = cpu_seconds();
    for (int64_t t = 0; t < TICKS; ++t) {
        if (world.GameState != PLAYING || world.last_actor < 90) {
            restart(t);
            ++restarts;
        }
        apply_player_input(autopilot_decide(pilot), frame.get());
        SimulationTick(0, 0, 0, 0, 0);
    }
    const double seconds = seconds_since(start);
    const double cpu = cpu_seconds() - cpu_start;
    std::printf("(%lld fresh starts of the world in %lld ticks)\n", static_cast<long long>(restarts),
                static_cast<long long>(TICKS));
    std::printf("maximum load (101 actors, 101 walls) with the autopilot: %.0f ticks/s, %.0f ticks/cpu-s "
                "(%.0f us of processor time a tick)\n",
                TICKS / seconds, TICKS / cpu, cpu / TICKS * 1e6);
}

// Rounds of every level over and over in this process, a frame composed
// every few ticks as the game draws them, until the ticks are done.
void soak(const LoadedPlugin& plugin, int64_t total_ticks) {
    constexpr int64_t FRAME_EVERY = 4;
    constexpr int32_t ROUND_LIMIT = 3000;
    route_bot_move(&plugin, nullptr, nullptr);
    auto frame = std::make_unique<uint8_t[]>(FRAME_BYTES);
    constexpr int LEVELS = 11;
    LabLevel levels[LEVELS];
    for (int n = 0; n < LEVELS; ++n) {
        if (!resolve(n, levels[n])) return;
    }
    const Clock::time_point start = Clock::now();
    long first_minute_kib = -1;
    long peak_kib = 0;
    int64_t ticks = 0;
    int64_t rounds = 0;
    int64_t wins = 0;
    Autopilot pilot;
    while (ticks < total_ticks) {
        std::string error;
        if (!start_lab_level(levels[rounds % LEVELS], error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        autopilot_start(pilot, static_cast<uint64_t>(rounds));
        for (int32_t t = 0; t < ROUND_LIMIT && ticks < total_ticks && world.GameState == PLAYING; ++t, ++ticks) {
            apply_player_input(autopilot_decide(pilot), frame.get());
            SimulationTick(0, 0, 0, 0, 0);
            if (ticks % FRAME_EVERY == 0) ComposeFrame(frame.get(), 0);
            if (ticks % 10000 == 0) {
                const long kib = resident_kib();
                if (kib > peak_kib) peak_kib = kib;
                if (first_minute_kib < 0 && seconds_since(start) >= 60) first_minute_kib = kib;
            }
        }
        wins += world.GameState == LEVEL_DONE ? 1 : 0;
        ++rounds;
    }
    const double seconds = seconds_since(start);
    std::printf("soak: %lld ticks, %lld rounds (%lld won) in %.0f s, a frame every %lld ticks\n",
                static_cast<long long>(ticks), static_cast<long long>(rounds), static_cast<long long>(wins), seconds,
                static_cast<long long>(FRAME_EVERY));
    // A fast machine may finish within the minute: then there is no
    // figure to compare, and more ticks are needed (--soak TICKS).
    if (first_minute_kib < 0) {
        std::printf("resident memory: %ld KiB at the end, %ld KiB at the most; the run was shorter than a minute\n",
                    resident_kib(), peak_kib);
    } else {
        std::printf("resident memory: %ld KiB after the first minute, %ld KiB at the end, %ld KiB at the most\n",
                    first_minute_kib, resident_kib(), peak_kib);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int32_t rounds = 20;
    bool only_max_load = false;
    int64_t soak_ticks = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--max-load") == 0) {
            only_max_load = true;
        } else if (std::strcmp(argv[i], "--soak") == 0) {
            soak_ticks = 1000000;
            if (i + 1 < argc && argv[i + 1][0] != '-') soak_ticks = std::atoll(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: lab_bench [--rounds N] [--max-load] [--soak [TICKS]]\n");
            return 2;
        }
    }
    LoadedPlugin plugin;
    std::string error;
    if (!load_plugin(std::string(ARENA_RUN_DIR) + "/librovbot.so", plugin, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (soak_ticks > 0) {
        soak(plugin, soak_ticks);
        return 0;
    }
    if (!only_max_load) every_level(plugin, rounds);
    max_load(plugin);
    return 0;
}
