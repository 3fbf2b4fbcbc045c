// The lab's side of the plug-in contract: a plug-in loaded by path, and the
// bot_move the game's tick calls, which hands each call on to the loaded
// plug-in through a guarded copy of the bot's memory area, timed and
// watched, so that a faulty plug-in is caught in the act.
#pragma once

#include <cstdint>
#include <string>

#include "bot/bot_contract.h"

using BotMoveFunction = int32_t(BOT_CALL*)(int32_t, int32_t, int32_t, uint32_t, int32_t, const BotWall*,
                                           int32_t*, uint8_t*);
// An optional export: a plug-in that draws random numbers may offer it so
// that the lab can make its rounds repeatable.
using BotSeedFunction = void(BOT_CALL*)(uint64_t);

struct LoadedPlugin {
    void* handle = nullptr;
    BotMoveFunction move = nullptr;
    BotSeedFunction seed = nullptr;
    std::string path;
};

// Opens the library at path and finds bot_move (and bot_seed, if there).
// On failure returns false with a sentence for the user in error.
bool load_plugin(const std::string& path, LoadedPlugin& plugin, std::string& error);
void unload_plugin(LoadedPlugin& plugin);

// What the watcher (the lab's parent process) sees of a round in progress:
// kept in memory shared with it, so that it can tell a hang from a slow
// round and name the tick of a crash.
struct CallWatch {
    volatile int64_t call_started_ns;      // monotonic clock; 0 outside a call
    volatile int64_t call_started_cpu_ns;  // the process's processor time then
    volatile int32_t tick;                 // the tick being run
};

// How the plug-in broke its contract, when it did.
enum class PluginFault : int32_t { None = 0, WroteOutsideMemory, WroteIntoWalls };

// The calls of the current round: counts and times. Plain data, so that a
// child process can hand it over in shared memory.
constexpr int32_t MAX_TIMED_CALLS = 1 << 16;
struct CallRecord {
    int64_t calls;
    int64_t odd_commands;   // with bits the game does not look at
    int64_t worst_ns;
    int32_t timed;          // entries used in call_ns
    int32_t stride;         // every stride-th call is timed once the table is full
    PluginFault fault;
    int32_t fault_tick;
    int32_t call_ns[MAX_TIMED_CALLS];
};

// Each plug-in command of the current round is also given here, in order
// (for recording replays); null for none.
using CommandListener = void (*)(void* context, int32_t command);

// Routes the game's bot_move to this plug-in from now on; watch and record
// may be null. The guard area for the memory copy is set up on first use.
void route_bot_move(const LoadedPlugin* plugin, CallWatch* watch, CallRecord* record);
void listen_to_commands(CommandListener listener, void* context);

// From now on the tick's bot_move hands out the commands of the replay
// being run (see replay_next_command) instead of asking a plug-in.
void route_bot_move_to_replay();

// Clears record for a new round.
void reset_call_record(CallRecord& record);
