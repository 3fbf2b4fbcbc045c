// Rounds of a lab battle: the autopilot against a plug-in's bots on one
// level, through the game's own tick, with no window and no timer. Each
// round runs in a child process, so that a plug-in that crashes, hangs or
// writes where it must not ends only its round.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/replay.h"
#include "tools/lab/lab_level.h"
#include "tools/lab/plugin_host.h"

enum class RoundOutcome : int32_t { Won, Lost, TimedOut, Crashed, Hung, Corrupting, Failed };
const char* outcome_name(RoundOutcome outcome);

// One round's figures. Plain data: a child process hands it over in shared
// memory.
struct RoundResult {
    RoundOutcome outcome;
    int32_t ticks;            // ticks run
    int32_t fault_tick;       // where a crash, hang or corrupting write happened
    int32_t signal;           // the signal that ended a crashed round
    int32_t hp_lost;          // hit points the player lost
    int32_t bot_shots;
    int32_t hits_on_player;
    int64_t bot_ticks;        // bots times ticks
    int64_t blocked_bot_ticks;
    int32_t first_in_box_tick;  // -1 when no bot ever had the player in its box
    PluginFault fault;
};

struct BattleOptions {
    int32_t rounds = 20;
    int32_t tick_limit = 3000;
    uint64_t seed = 1;
    int32_t call_limit_ms = 50;
    std::string record_dir;  // when set, every round that ends is written there as a replay
    uint32_t checksum_every = 1;
};

// Runs one round in this process with the plug-in already routed; the
// world starts at the level. Called by the child; tests may call it too.
// replay, when given, records the round.
RoundResult run_round_here(const BattleOptions& options, uint64_t round_seed, CallRecord* record,
                           CallWatch* watch, ReplayWriter* replay);

// Where battle --record writes a round: DIR/PLUGIN-levelLEVEL-roundNN.replay.
std::string replay_file_name(const std::string& dir, const std::string& plugin, const std::string& level,
                             int32_t round);

// A plug-in's results on one level.
struct LevelSummary {
    std::string plugin;
    std::string level;
    uint32_t player_size = 0;
    bool plugin_seeded = false;  // the plug-in exports bot_seed
    std::vector<RoundResult> rounds;
    std::vector<int32_t> call_ns;  // a sample of the calls' times
    int64_t calls = 0;
    int64_t worst_call_ns = 0;
    int64_t odd_commands = 0;
};

// The round's own seed, from the run's seed, the level and the round.
uint64_t round_seed(uint64_t seed, const std::string& level, int32_t round);

// Runs the rounds of one plug-in on one level, each in a child process.
// progress, when given, is called after every round.
using RoundProgress = void (*)(void* context);
LevelSummary run_level(const LoadedPlugin& plugin, const LabLevel& level, const BattleOptions& options,
                       RoundProgress progress, void* context);
