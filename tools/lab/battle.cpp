#include "tools/lab/battle.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "render/raster.h"
#include "sim/tick.h"
#include "sim/world.h"
#include "tools/lab/autopilot.h"

namespace {

constexpr uint32_t DESTROYED_BELOW = 7;
constexpr int32_t SHOT_COOLDOWN_TICKS = 6;  // a shooter's cooldown right after its shot
constexpr int32_t WATCH_PERIOD_MS = 2;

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
                           TickObserver* observer) {
    RoundResult r{};
    r.outcome = RoundOutcome::TimedOut;
    r.first_in_box_tick = -1;
    auto frame = std::make_unique<uint8_t[]>(FRAME_BYTES);
    Autopilot pilot;
    autopilot_start(pilot, seed);
    const uint32_t start_size = world.actors[world.player_index].size;
    for (int32_t tick = 0; tick < options.tick_limit; ++tick) {
        if (watch != nullptr) watch->tick = tick;
        const Actor& before = world.actors[world.player_index];
        if (r.first_in_box_tick < 0 && any_bot_aiming(before)) r.first_in_box_tick = tick;
        const uint32_t size_before = before.size;

        apply_player_input(autopilot_decide(pilot), frame.get());
        if (observer != nullptr) {
            const Actor& p = world.actors[world.player_index];
            observer->before_tick(tick, world.move_keys, p.heading, p.fire_request);
        }
        SimulationTick(0, 0, 0, 0, 0);
        if (observer != nullptr) observer->after_tick(tick);
        r.ticks = tick + 1;

        if (record != nullptr && record->fault != PluginFault::None) {
            r.outcome = RoundOutcome::Corrupting;
            r.fault = record->fault;
            r.fault_tick = tick;
            break;
        }
        const Actor& player = world.actors[world.player_index];
        const uint32_t size_after = world.GameState == DESTROYED ? 0 : player.size;
        if (size_after < size_before) r.hits_on_player += static_cast<int32_t>(size_before - size_after);
        for (int32_t d = 0; d <= world.last_actor; ++d) {
            if (d == world.player_index) continue;
            const Actor& bot = world.actors[d];
            // A bot destroyed in this tick may still have fired in it.
            if (bot.fire_cooldown == SHOT_COOLDOWN_TICKS && bot.shot_visible != 0) r.bot_shots += 1;
            if (bot.size < DESTROYED_BELOW) continue;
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
    const uint32_t end_size = world.GameState == DESTROYED ? 0 : world.actors[world.player_index].size;
    r.hp_lost = end_size < start_size ? static_cast<int32_t>(start_size - end_size) : 0;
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
            shared->result = run_round_here(options, seed, &shared->record, &shared->watch, nullptr);
            shared->finished = 1;
            _exit(0);
        }
        if (child < 0) {
            summary.rounds.push_back(failed_round(RoundOutcome::Failed, 0));
            continue;
        }
        bool hung = false;
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(child, &status, WNOHANG);
            if (done == child) break;
            const int64_t started = shared->watch.call_started_ns;
            if (!hung && started != 0 && now_ns() - started > int64_t{options.call_limit_ms} * 1000000) {
                hung = true;
                kill(child, SIGKILL);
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
