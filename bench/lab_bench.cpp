// The bot lab's pace: ticks per second of arena-lab battle, each round in
// a process of its own with the real plug-in in its sandboxed host, as the
// lab runs them (--jobs rounds side by side), on every shipped level with
// the autopilot against the plug-in; the tick with the autopilot at the
// heaviest load the game allows (101 actors, 101 walls), the plug-in in its
// host; the time per bot_move call through the host; and, with --soak, a
// million ticks of battles with a frame composed every few ticks, reporting
// the resident memory after the first minute and at the end.
//
//   lab_bench [--rounds N] [--jobs N] [--max-load] [--soak [TICKS]]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_world.h"
#include "flow/compose_frame.h"
#include "render/frame.h"
#include "render/raster.h"
#include "sim/tick.h"
#include "sim/world.h"
#include "tools/lab/autopilot.h"
#include "tools/lab/battle.h"
#include "tools/lab/lab_level.h"
#include "tools/lab/host_link.h"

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

const std::string PLUGIN = std::string(ARENA_RUN_DIR) + "/librovbot.so";
const std::string HOST = std::string(ARENA_RUN_DIR) + "/arena-lab-host";

double percentile_us(std::vector<int32_t> ns, double share) {
    if (ns.empty()) return 0;
    std::sort(ns.begin(), ns.end());
    return ns[static_cast<size_t>(share * static_cast<double>(ns.size() - 1))] / 1000.0;
}

void every_level(int32_t rounds, int32_t jobs) {
    BattleOptions options;
    options.rounds = rounds;
    options.jobs = jobs;
    options.host_path = HOST;
    std::vector<int32_t> call_ns;
    int64_t worst_ns = 0;
    int64_t all_ticks = 0;
    const Clock::time_point all_start = Clock::now();
    const double all_cpu = cpu_seconds();
    std::printf("%-6s %8s %10s %12s %14s\n", "level", "ticks", "seconds", "ticks/s", "ticks/cpu-s");
    for (int n = 0; n <= 10; ++n) {
        LabLevel level;
        if (!resolve(n, level)) return;
        const Clock::time_point start = Clock::now();
        const double cpu_start = cpu_seconds();
        const LevelSummary summary = run_level(PLUGIN, level, options);
        call_ns.insert(call_ns.end(), summary.call_ns.begin(), summary.call_ns.end());
        worst_ns = std::max(worst_ns, summary.worst_call_ns);
        const double seconds = seconds_since(start);
        int64_t ticks = 0;
        for (const RoundResult& r : summary.rounds) ticks += r.ticks;
        all_ticks += ticks;
        std::printf("%-6d %8lld %10.2f %12.0f %14.0f\n", n, static_cast<long long>(ticks), seconds, ticks / seconds,
                    ticks / (cpu_seconds() - cpu_start));
    }
    const double seconds = seconds_since(all_start);
    const double cpu = cpu_seconds() - all_cpu;
    std::printf("all eleven levels, %d rounds each, %d side by side: %lld ticks in %.2f s (%.2f s of processor "
                "time), %.0f ticks/s, %.0f times real time (%.0f by processor time)\n",
                rounds, jobs, static_cast<long long>(all_ticks), seconds, cpu, all_ticks / seconds,
                all_ticks / seconds / TICKS_PER_SECOND_OF_PLAY, all_ticks / cpu / TICKS_PER_SECOND_OF_PLAY);
    std::printf("bot_move through the host, by the lab's clock: median %.2f us, 99th percentile %.2f us, worst %.2f us "
                "(%zu calls sampled)\n",
                percentile_us(call_ns, 0.5), percentile_us(call_ns, 0.99), worst_ns / 1000.0, call_ns.size());
}

// Starts the plug-in's host for the world as it stands and routes the
// tick's calls to it.
bool start_host(HostLink& host) {
    if (!host_start(host, HOST, PLUGIN, HostLimits{}) || host.end != HostEnd::None) {
        std::fprintf(stderr, "%s: %s\n", PLUGIN.c_str(), host_end_text(host).c_str());
        return false;
    }
    host_setup(host, reinterpret_cast<const BotWall*>(world.walls), world.last_wall, false, 0);
    host_route(&host);
    return true;
}

// The heaviest world, played by the autopilot in this process, the
// plug-in in its host.
void max_load() {
    constexpr int64_t TICKS = 2000;
    // The player is immune (cheat mode), so that the load stays: a hundred
    // bots at once would end a round in a few ticks. The world starts again
    // once a tenth of the bots are gone.
    Autopilot pilot;
    HostLink host;
    std::vector<int32_t> call_ns;
    int64_t calls = 0;
    int64_t worst_ns = 0;
    auto restart = [&](int64_t t) {
        build_max_load_world();
        world.cheat_mode = 1;
        autopilot_start(pilot, static_cast<uint64_t>(t));
        host_stop(host);
        call_ns.insert(call_ns.end(), host.call_ns.begin(), host.call_ns.end());
        calls += host.calls;
        worst_ns = std::max(worst_ns, host.worst_call_ns);
        return start_host(host);
    };
    if (!restart(0)) return;
    int64_t restarts = 0;
    const Clock::time_point start = Clock::now();
    const double cpu_start = cpu_seconds();
    for (int64_t t = 0; t < TICKS; ++t) {
        if (world.GameState != PLAYING || world.last_actor < 90) {
            if (!restart(t)) return;
            ++restarts;
        }
        host.tick = static_cast<int32_t>(t);
        apply_player_input(autopilot_decide(pilot));
        SimulationTick(0, 0, 0, 0, 0);
    }
    host_stop(host);
    call_ns.insert(call_ns.end(), host.call_ns.begin(), host.call_ns.end());
    calls += host.calls;
    worst_ns = std::max(worst_ns, host.worst_call_ns);
    const double seconds = seconds_since(start);
    const double cpu = cpu_seconds() - cpu_start;
    std::printf("(%lld fresh starts of the world in %lld ticks)\n", static_cast<long long>(restarts),
                static_cast<long long>(TICKS));
    std::printf("maximum load (101 actors, 101 walls) with the autopilot: %.0f ticks/s, %.0f ticks/cpu-s "
                "(%.0f us of processor time a tick)\n",
                TICKS / seconds, TICKS / cpu, cpu / TICKS * 1e6);
    std::printf("bot_move through the host at that load: median %.2f us, worst %.2f us (%lld calls)\n",
                percentile_us(call_ns, 0.5), worst_ns / 1000.0, static_cast<long long>(calls));
}

// Rounds of every level over and over in this process, a frame composed
// every few ticks as the game draws them, until the ticks are done.
void soak(int64_t total_ticks) {
    constexpr int64_t FRAME_EVERY = 4;
    constexpr int32_t ROUND_LIMIT = 3000;
    HostLink host;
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
        host_stop(host);
        if (!start_host(host)) return;
        for (int32_t t = 0; t < ROUND_LIMIT && ticks < total_ticks && world.GameState == PLAYING; ++t, ++ticks) {
            apply_player_input(autopilot_decide(pilot));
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
    host_stop(host);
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
    int32_t jobs = 1;
    bool only_max_load = false;
    int64_t soak_ticks = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--max-load") == 0) {
            only_max_load = true;
        } else if (std::strcmp(argv[i], "--soak") == 0) {
            soak_ticks = 1000000;
            if (i + 1 < argc && argv[i + 1][0] != '-') soak_ticks = std::atoll(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: lab_bench [--rounds N] [--jobs N] [--max-load] [--soak [TICKS]]\n");
            return 2;
        }
    }
    if (soak_ticks > 0) {
        soak(soak_ticks);
        return 0;
    }
    if (!only_max_load) every_level(rounds, jobs);
    max_load();
    return 0;
}
