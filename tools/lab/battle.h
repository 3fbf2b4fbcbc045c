// Rounds of a lab battle: the autopilot against a plug-in's bots on one
// level, through the game's own tick, with no window and no timer. The
// round's world lives in a process of the lab's own (no plug-in code ever
// runs there); the plug-in runs in a locked-down host process of its own,
// which is sent every bot_move call (see host_link.h). Rounds run side by
// side, each in a process of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/replay.h"
#include "tools/lab/host_link.h"
#include "tools/lab/lab_level.h"

enum class RoundOutcome : int32_t {
    Won,
    Lost,
    TimedOut,      // the tick limit came first
    Crashed,       // the host died of a signal, or exited by itself
    Hung,          // a call took too long, or the host used processor time between calls
    Corrupting,    // the host saw the plug-in write outside its memory area or into the walls
    BrokeRules,    // the plug-in made a system call its sandbox refuses
    FailedToLoad,  // the plug-in never got as far as its first call
    Failed,        // the lab itself could not run the round
};
// "won", "lost", "timed out", "crashed", "hung", "corrupting", "broke the
// rules", "failed to load", "failed".
const char* outcome_name(RoundOutcome outcome);
bool outcome_from_name(const std::string& name, RoundOutcome& outcome);
// Crashed, hung, corrupting, broke the rules, failed to load or failed.
bool is_fault(RoundOutcome outcome);

// One round's figures, all worked out on the lab's side.
struct RoundResult {
    int32_t round = 0;           // which round of its plug-in and level, from 0
    RoundOutcome outcome = RoundOutcome::Failed;
    int32_t ticks = 0;           // ticks run
    int32_t fault_tick = 0;      // where a fault happened
    int32_t signal = 0;          // the signal that ended a crashed host, 0 for none
    int32_t exit_code = -1;      // the code a host that exited by itself gave, -1 for none
    std::string detail;          // the refused system call's name, or why it failed (to load)
    int32_t hp_lost = 0;         // hit points the player lost
    int32_t bot_shots = 0;
    int32_t hits_on_player = 0;
    int64_t bot_ticks = 0;       // bots times ticks
    int64_t blocked_bot_ticks = 0;
    int32_t first_in_box_tick = -1;  // -1 when no bot ever had the player in its box
    PluginFault fault = PluginFault::None;
    std::string output;          // what the plug-in printed: its first OUTPUT_KEPT_BYTES, and a line on the rest
    // The calls, timed from the lab's side (a round trip through the host).
    int64_t calls = 0;
    int64_t odd_commands = 0;    // with bits the game does not look at
    int64_t worst_call_ns = 0;
    std::vector<int32_t> call_ns;  // a sample of the calls' times
};

struct BattleOptions {
    int32_t rounds = 20;
    int32_t tick_limit = 3000;
    uint64_t seed = 1;
    int32_t call_limit_ms = 50;
    int32_t jobs = 1;        // rounds side by side
    std::string record_dir;  // when set, every round that ends is written there as a replay
    uint32_t checksum_every = 1;
    std::string host_path;   // the plug-in host program; empty: found beside the lab (host_program_path)
};

// Runs one round in this process with the plug-in's host already started
// and routed (host_route); the world starts at the level; seed drives the
// autopilot's few choices. replay, when given, records the round.
RoundResult run_round_here(const BattleOptions& options, uint64_t seed, HostLink& host, ReplayWriter* replay);

// Where battle --record writes a round: DIR/PLUGIN-levelLEVEL-roundNN.replay.
std::string replay_file_name(const std::string& dir, const std::string& plugin, const std::string& level,
                             int32_t round);

// The round's own seed, from the run's seed, the level and the round.
uint64_t round_seed(uint64_t seed, const std::string& level, int32_t round);

// What a first start of a plug-in's host found: whether it loads, and
// whether it exports bot_seed. Rounds of a plug-in that does not load are
// reported as failed to load without being run.
struct PluginInfo {
    std::string path;
    bool loaded = false;
    bool seeded = false;
    bool lab_failed = false;  // not the plug-in's doing: the lab could not start its host
    std::string load_error;  // why it did not load: "it does not export bot_move", ...
    std::string output;      // what it printed while loading
};
PluginInfo probe_plugin(const std::string& path, const BattleOptions& options);

// One round of a run: which plug-in, which level, which round.
struct RoundJob {
    size_t plugin = 0;
    size_t level = 0;
    int32_t round = 0;
};

// Runs the jobs, up to options.jobs at once, each round in a process of its
// own, and returns their results in the jobs' order, whatever order they
// finish in. progress, when given, is called after every round.
using RoundProgress = void (*)(void* context);
std::vector<RoundResult> run_rounds(const std::vector<PluginInfo>& plugins, const std::vector<LabLevel>& levels,
                                    const std::vector<RoundJob>& jobs, const BattleOptions& options,
                                    RoundProgress progress, void* context);

// A plug-in's results on one level.
struct LevelSummary {
    std::string plugin;
    std::string level;
    uint32_t player_size = 0;
    bool plugin_seeded = false;  // the plug-in exports bot_seed
    std::string load_error;      // empty when the plug-in loaded
    std::string load_output;     // what it printed while loading (PluginInfo::output)
    std::vector<RoundResult> rounds;
    std::vector<int32_t> call_ns;  // a sample of the calls' times
    int64_t calls = 0;
    int64_t worst_call_ns = 0;
    int64_t odd_commands = 0;
};

// Gathers the rounds of one plug-in and level into its summary (the rounds
// in order, the calls' figures added up).
LevelSummary summarize(const PluginInfo& plugin, const LabLevel& level, std::vector<RoundResult> rounds);

// Every round of one plug-in on one level: probes the plug-in, runs the
// rounds and sums them up. For tests and benchmarks.
LevelSummary run_level(const std::string& plugin_path, const LabLevel& level, const BattleOptions& options);
