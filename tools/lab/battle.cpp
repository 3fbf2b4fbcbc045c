#include "tools/lab/battle.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "render/raster.h"
#include "sim/tick.h"
#include "sim/world.h"
#include "tools/lab/autopilot.h"

namespace {

constexpr int32_t SHOT_COOLDOWN_TICKS = 6;  // a shooter's cooldown right after its shot
constexpr int32_t WATCH_PERIOD_MS = 2;
constexpr int32_t STUCK_AT_LEAST_MS = 1000;
constexpr int64_t STUCK_TIMES_LIMIT = 20;

int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

bool any_bot_aiming(const Actor& player) {
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == world.player_index) continue;
        const Actor& bot = world.actors[d];
        const int64_t reach = int64_t{player.size / 2} + bot.range;
        if (std::llabs(int64_t{bot.x} - player.x) < reach && std::llabs(int64_t{bot.y} - player.y) < reach) {
            return true;
        }
    }
    return false;
}

// The memory a child shares with the lab: its watch, its result and its
// calls' record.
struct SharedRound {
    CallWatch watch;
    RoundResult result;
    int32_t finished;
    CallRecord record;
};

void sleep_ms(int32_t ms) {
    timespec t{0, int64_t{ms} * 1000000};
    nanosleep(&t, nullptr);
}

RoundResult failed_round(RoundOutcome outcome, int32_t tick) {
    RoundResult r{};
    r.outcome = outcome;
    r.fault_tick = tick;
    r.ticks = tick;
    r.first_in_box_tick = -1;
    return r;
}

void pass_command(void* context, int32_t command) { replay_command(*static_cast<ReplayWriter*>(context), command); }

std::string file_stem(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) name.resize(name.size() - 3);
    if (name.size() > 4 && name.compare(0, 3, "lib") == 0) name = name.substr(3);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    for (char& c : name) {
        if (c == ' ' || c == '/') c = '_';
    }
    return name;
}

RoundResult record_round(const BattleOptions& options, uint64_t seed, const LabLevel& level, const LoadedPlugin& plugin,
                         int32_t round, SharedRound* shared);

}  // namespace

std::string replay_file_name(const std::string& dir, const std::string& plugin, const std::string& level,
                             int32_t round) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", round + 1);
    return dir + "/" + file_stem(plugin) + "-level" + file_stem(level) + "-round" + number + ".replay";
}

namespace {

// The round in the child, recorded when asked: the replay is written once
// the round has ended (a crash or a hang leaves none).
RoundResult record_round(const BattleOptions& options, uint64_t seed, const LabLevel& level, const LoadedPlugin& plugin,
                         int32_t round, SharedRound* shared) {
    if (options.record_dir.empty()) {
        return run_round_here(options, seed, &shared->record, &shared->watch, nullptr);
    }
    // Every tick with every actor asking, and keyframes besides; a very
    // long round's record ends where this runs out (it still replays).
    constexpr size_t MOST_BYTES = size_t{256} << 20;
    const size_t per_tick = 1 + 8 + 4 * (static_cast<size_t>(world.last_actor) + 1) + 9;
    const size_t capacity = std::min(MOST_BYTES, (1 << 20) + per_tick * static_cast<size_t>(options.tick_limit));
    auto buffer = std::make_unique<uint8_t[]>(capacity);
    ReplayWriter writer;
    replay_begin(writer, buffer.get(), capacity, options.checksum_every);
    listen_to_commands(pass_command, &writer);
    const RoundResult result = run_round_here(options, seed, &shared->record, &shared->watch, &writer);
    listen_to_commands(nullptr, nullptr);
    const size_t size = replay_finish(writer);
    const std::string path = replay_file_name(options.record_dir, plugin.path, level.label, round);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out != nullptr) {
        std::fwrite(buffer.get(), 1, size, out);
        std::fclose(out);
    }
    return result;
}

}  // namespace

const char* outcome_name(RoundOutcome outcome) {
    switch (outcome) {
        case RoundOutcome::Won: return "won";
        case RoundOutcome::Lost: return "lost";
        case RoundOutcome::TimedOut: return "timed out";
        case RoundOutcome::Crashed: return "crashed";
        case RoundOutcome::Hung: return "hung";
        case RoundOutcome::Corrupting: return "corrupting";
        case RoundOutcome::Failed: return "failed";
    }
    return "?";
}

uint64_t round_seed(uint64_t seed, const std::string& level, int32_t round) {
    uint64_t h = seed ^ 0x243F6A8885A308D3ull;
    for (const char c : level) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    h ^= static_cast<uint64_t>(round) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
    return h * 0xBF58476D1CE4E5B9ull;
}

RoundResult run_round_here(const BattleOptions& options, uint64_t seed, CallRecord* record, CallWatch* watch,
                           ReplayWriter* replay) {
    RoundResult r{};
    r.outcome = RoundOutcome::TimedOut;
    r.first_in_box_tick = -1;
    auto frame = std::make_unique<uint8_t[]>(FRAME_BYTES);
    Autopilot pilot;
    autopilot_start(pilot, seed);
    const uint32_t start_size = world.actors[world.player_index].size;
    // The player's size as the last tick left it; a destroyed player's
    // record leaves the table in the tick after the one that hit it.
    uint32_t player_size = start_size;
    for (int32_t tick = 0; tick < options.tick_limit; ++tick) {
        if (watch != nullptr) watch->tick = tick;
        const Actor& before = world.actors[world.player_index];
        if (r.first_in_box_tick < 0 && any_bot_aiming(before)) r.first_in_box_tick = tick;

        apply_player_input(autopilot_decide(pilot), frame.get());
        if (replay != nullptr) replay_tick_starts(*replay);
        SimulationTick(0, 0, 0, 0, 0);
        if (replay != nullptr) replay_tick_ends(*replay);
        r.ticks = tick + 1;

        if (record != nullptr && record->fault != PluginFault::None) {
            r.outcome = RoundOutcome::Corrupting;
            r.fault = record->fault;
            r.fault_tick = tick;
            break;
        }
        if (world.GameState != DESTROYED) {
            const uint32_t size_after = world.actors[world.player_index].size;
            if (size_after < player_size) r.hits_on_player += static_cast<int32_t>(player_size - size_after);
            player_size = size_after;
        }
        for (int32_t d = 0; d <= world.last_actor; ++d) {
            if (d == world.player_index) continue;
            const Actor& bot = world.actors[d];
            // A bot destroyed in this tick may still have fired in it.
            if (bot.fire_cooldown == SHOT_COOLDOWN_TICKS && bot.shot_visible != 0) r.bot_shots += 1;
            if (bot.size < DESTROYED_BELOW_SIZE) continue;
            r.bot_ticks += 1;
            if (bot.blocked != 0) r.blocked_bot_ticks += 1;
        }
        if (world.GameState == LEVEL_DONE) {
            r.outcome = RoundOutcome::Won;
            break;
        }
        if (world.GameState == DESTROYED) {
            r.outcome = RoundOutcome::Lost;
            break;
        }
    }
    r.hp_lost = player_size < start_size ? static_cast<int32_t>(start_size - player_size) : 0;
    return r;
}

LevelSummary run_level(const LoadedPlugin& plugin, const LabLevel& level, const BattleOptions& options,
                       RoundProgress progress, void* context) {
    LevelSummary summary;
    summary.plugin = plugin.path;
    summary.level = level.label;
    summary.player_size = level.player_size;
    summary.plugin_seeded = plugin.seed != nullptr;
    void* block = mmap(nullptr, sizeof(SharedRound), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return summary;
    auto* shared = static_cast<SharedRound*>(block);

    for (int32_t round = 0; round < options.rounds; ++round) {
        std::memset(static_cast<void*>(shared), 0, sizeof(SharedRound));
        reset_call_record(shared->record);
        const uint64_t seed = round_seed(options.seed, level.label, round);
        std::string error;
        if (!start_lab_level(level, error)) {
            summary.rounds.push_back(failed_round(RoundOutcome::Failed, 0));
            continue;
        }
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            // A fault ends the child by its signal, whatever handlers a
            // sanitizer runtime put in place, so the lab names it.
            for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(s, SIG_DFL);
            route_bot_move(&plugin, &shared->watch, &shared->record);
            if (plugin.seed != nullptr) plugin.seed(seed);
            shared->result = record_round(options, seed, level, plugin, round, shared);
            shared->finished = 1;
            _exit(0);
        }
        if (child < 0) {
            summary.rounds.push_back(failed_round(RoundOutcome::Failed, 0));
            continue;
        }
        // A call hangs when it has used more than the limit of processor
        // time, or has been stuck (asleep, waiting) for many times the limit:
        // on a busy machine a plain call may wait its turn for a while.
        clockid_t child_clock{};
        const bool have_clock = clock_getcpuclockid(child, &child_clock) == 0;
        const int64_t limit_ns = int64_t{options.call_limit_ms} * 1000000;
        const int64_t stuck_ns = std::max(int64_t{STUCK_AT_LEAST_MS} * 1000000, limit_ns * STUCK_TIMES_LIMIT);
        bool hung = false;
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(child, &status, WNOHANG);
            if (done == child) break;
            const int64_t started = shared->watch.call_started_ns;
            const int64_t started_cpu = shared->watch.call_started_cpu_ns;
            if (!hung && started != 0) {
                timespec cpu{};
                const bool cpu_known = have_clock && clock_gettime(child_clock, &cpu) == 0;
                const int64_t cpu_used = cpu_known ? int64_t{cpu.tv_sec} * 1000000000 + cpu.tv_nsec - started_cpu : 0;
                const int64_t waited = now_ns() - started;
                // The call may have ended meanwhile: look again before acting.
                if ((cpu_used > limit_ns || waited > stuck_ns) && shared->watch.call_started_ns == started) {
                    hung = true;
                    kill(child, SIGKILL);
                }
            }
            sleep_ms(WATCH_PERIOD_MS);
        }
        RoundResult result{};
        if (hung) {
            result = failed_round(RoundOutcome::Hung, shared->watch.tick);
        } else if (WIFSIGNALED(status)) {
            result = failed_round(RoundOutcome::Crashed, shared->watch.tick);
            result.signal = WTERMSIG(status);
        } else if (shared->finished == 1) {
            result = shared->result;
        } else {
            result = failed_round(RoundOutcome::Failed, shared->watch.tick);
        }
        summary.rounds.push_back(result);
        const CallRecord& calls = shared->record;
        summary.calls += calls.calls;
        summary.odd_commands += calls.odd_commands;
        if (calls.worst_ns > summary.worst_call_ns) summary.worst_call_ns = calls.worst_ns;
        summary.call_ns.insert(summary.call_ns.end(), calls.call_ns, calls.call_ns + calls.timed);
        if (progress != nullptr) progress(context);
    }
    munmap(block, sizeof(SharedRound));
    world = WorldState{};
    return summary;
}
