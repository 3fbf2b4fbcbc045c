// The messages between the lab and a plug-in host, one datagram each over
// a SOCK_SEQPACKET socket pair (fd HOST_CHANNEL_FD in the host). Both sides
// include this file; the lab trusts nothing in a message beyond its size
// and kind, and takes from a reply only the command and the memory area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "bot/bot_contract.h"

constexpr int HOST_CHANNEL_FD = 3;
// The most walls a level holds, and the most bots one tick asks (the
// world's tables).
constexpr int32_t CHANNEL_WALL_CAPACITY = 110;
constexpr uint32_t CHANNEL_BATCH_CAPACITY = 110;
constexpr size_t CHANNEL_REASON_BYTES = 240;

// From the lab.
enum class LabMessageKind : uint32_t { Setup = 1, Calls = 2 };

// Once, before the first call: the level's walls, and the round's seed for
// a plug-in that exports bot_seed.
struct SetupMessage {
    LabMessageKind kind;
    uint32_t give_seed;
    uint64_t seed;
    int32_t last_wall;
    int32_t reserved;
    BotWall walls[CHANNEL_WALL_CAPACITY];
};

// One bot_move.
struct CallEntry {
    int32_t x;
    int32_t y;
    int32_t heading;
    uint32_t size;
    uint8_t memory[BOT_MEMORY_SIZE];
};

// The calls of one tick, known in advance: the host makes them one after
// the other, in order, and answers each as soon as it returns, so that the
// lab times every call on its own. The datagram ends after the count-th
// entry.
struct CallBatchMessage {
    LabMessageKind kind;
    uint32_t first_call;  // calls are numbered from 1; each reply carries its number
    uint32_t count;
    uint32_t reserved;
    CallEntry entries[CHANNEL_BATCH_CAPACITY];
};
constexpr size_t call_batch_bytes(uint32_t count) {
    return offsetof(CallBatchMessage, entries) + count * sizeof(CallEntry);
}

// From the host.
enum class HostMessageKind : uint32_t { Loaded = 1, LoadFailed = 2, Reply = 3, RefusedCall = 4 };

struct LoadedMessage {
    HostMessageKind kind;
    uint32_t seeded;  // the plug-in exports bot_seed
};

struct LoadFailedMessage {
    HostMessageKind kind;
    uint32_t reserved;
    char reason[CHANNEL_REASON_BYTES];  // NUL-terminated
};

// What the host saw the plug-in do beside its answer.
enum class CallFault : int32_t { None = 0, WroteOutsideMemory = 1, WroteIntoWalls = 2 };

struct ReplyMessage {
    HostMessageKind kind;
    uint32_t call;
    int32_t command;
    CallFault fault;
    uint8_t memory[BOT_MEMORY_SIZE];
};

// Sent from the host's handler of a refused system call, just before it
// ends itself.
struct RefusedCallMessage {
    HostMessageKind kind;
    int32_t syscall;  // the call's number on this architecture
    uint32_t loading; // 1 while the plug-in was being loaded
    uint32_t reserved;
};

// The largest message either side sends, for receive buffers.
constexpr size_t CHANNEL_MESSAGE_MAX = sizeof(CallBatchMessage);

static_assert(std::is_trivially_copyable_v<SetupMessage> && std::is_trivially_copyable_v<CallBatchMessage> &&
              std::is_trivially_copyable_v<ReplyMessage>);
static_assert(sizeof(SetupMessage) <= CHANNEL_MESSAGE_MAX && sizeof(ReplyMessage) <= CHANNEL_MESSAGE_MAX &&
              sizeof(LoadFailedMessage) <= CHANNEL_MESSAGE_MAX && sizeof(RefusedCallMessage) <= CHANNEL_MESSAGE_MAX);
