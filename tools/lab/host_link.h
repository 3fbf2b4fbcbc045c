// The lab's side of a plug-in host. The host is a program of its own
// (arena-lab-host) that locks itself down and then loads the plug-in; the
// lab starts it in a session of its own with no terminal, sends it every
// bot_move call over a socket, times each answer from this side (the wall
// clock and the host's processor clock, never anything the host could
// write), takes back only the command and the bot's memory area, and ends
// it by killing its whole process group.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "bot/bot_contract.h"
#include "tools/lab/channel.h"

// How the plug-in broke its contract where its host could see it.
enum class PluginFault : int32_t { None = 0, WroteOutsideMemory, WroteIntoWalls };

// Why a host is no longer answering; None while it is.
enum class HostEnd : int32_t {
    None,
    Crashed,      // died of a signal (signal), or exited by itself (exit_code)
    Hung,         // a call over its limits, or processor time used between calls
    Corrupting,   // the host saw a write outside the memory area or into the walls (fault)
    BrokeRules,   // a refused system call (syscall, detail: its name)
    LoadFailed,   // did not get as far as answering that it had loaded (detail: why)
    LinkFailed,   // the lab could not start or talk to it (detail: why)
};

struct HostLimits {
    int32_t call_limit_ms = 50;       // processor time a call may use
    int32_t stuck_limit_ms = 1000;    // wall time a call may take
    int32_t load_limit_ms = 5000;     // wall time the start-up may take
    int32_t memory_mib = 256;         // address space the plug-in may add
    int32_t cpu_seconds = 600;        // processor time the whole host may use
};

// What the host printed is kept up to this many bytes.
constexpr size_t OUTPUT_KEPT_BYTES = 4096;

struct HostLink {
    pid_t pid = -1;
    int channel = -1;  // the socket to the host
    int output_fd = -1;  // the host's standard output and error, read end
    clockid_t cpu_clock{};
    bool have_cpu_clock = false;
    HostLimits limits;
    bool seeded = false;  // the plug-in exports bot_seed
    uint32_t next_call = 1;    // the number the next call sent gets
    uint32_t next_answer = 1;  // the call whose answer comes next
    int64_t answer_clock_ns = 0;  // when the wait for the next answer began
    int64_t answer_cpu_ns = 0;    // the host's processor time then
    int32_t tick = 0;     // the tick being run, for the reports

    HostEnd end = HostEnd::None;
    int32_t end_tick = 0;
    int32_t signal = 0;
    int32_t exit_code = -1;
    int32_t syscall = -1;
    PluginFault fault = PluginFault::None;
    std::string detail;

    std::string output;
    int64_t output_dropped = 0;  // bytes printed beyond what is kept

    // Processor time the host used outside calls, beyond a small allowance
    // for its own work: a host that keeps using it is spinning.
    int64_t outside_cpu_ns = 0;
    int64_t cpu_seen_ns = 0;     // the host's processor time at the last answer or check

    int64_t calls = 0;
    int64_t odd_commands = 0;
    int64_t worst_call_ns = 0;
    std::vector<int32_t> call_ns;  // a sample, thinned as it fills
    int64_t call_stride = 1;
};

// Starts the host for the plug-in at plugin_path and waits until it has
// loaded it (or failed to). False when the lab could not start it at all,
// with the reason in link.detail; otherwise link.end says whether it loaded
// (None) or why not (LoadFailed with link.detail, or BrokeRules).
bool host_start(HostLink& link, const std::string& host_program, const std::string& plugin_path,
                const HostLimits& limits);

// Gives the host the level's walls, and the round's seed when give_seed.
bool host_setup(HostLink& link, const BotWall* walls, int32_t last_wall, bool give_seed, uint64_t seed);

// Sends the host calls to make one after the other (a tick's calls, known
// in advance); host_answer then takes their answers in order. False once
// the host has ended (link.end says why).
bool host_send_calls(HostLink& link, const CallEntry* calls, uint32_t count);
// The answer to the next call sent, timed from the moment the previous
// answer came (or the calls were sent). False once the host has ended;
// command and memory are then left as they were.
bool host_answer(HostLink& link, int32_t& command, uint8_t* memory);

// One bot_move through the host: a call sent on its own and its answer.
bool host_call(HostLink& link, int32_t x, int32_t y, int32_t heading, uint32_t size, int32_t& command,
               uint8_t* memory);

// Looks at the host's processor time between calls (and drains its
// output); a host that spends it outside calls is hung. Called once a tick.
bool host_check(HostLink& link);

// Kills the host's process group, reaps the host and keeps the rest of its
// output. Safe to call more than once.
void host_stop(HostLink& link);

// A sentence for the way the host ended: "crashed (signal 11)", "broke
// the rules (fork)", ...
std::string host_end_text(const HostLink& link);

// Routes the game's bot_move to this host from now on (null: every bot
// stands still); the tick's calls then go through host_call.
void host_route(HostLink* link);

// Each plug-in command of the current round is also given here, in order
// (for recording replays); null for none.
using CommandListener = void (*)(void* context, int32_t command);
void listen_to_commands(CommandListener listener, void* context);

// From now on the tick's bot_move hands out the commands of the replay
// being run (see replay_next_command) instead of asking a plug-in.
void route_bot_move_to_replay();
