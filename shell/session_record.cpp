#include "shell/session_record.h"

#include <cstdio>
#include <mutex>
#include <new>

#include "sim/aiming.h"
#include "sim/replay.h"
#include "sim/tick.h"
#include "sim/world.h"

namespace {

// Room for hours of play: a tick takes some 20 bytes and 4 a bot that asks
// the plug-in. A full record simply ends there.
constexpr size_t RECORD_CAPACITY = size_t{64} << 20;
// A checksum every second of play.
constexpr uint32_t CHECKSUM_EVERY = 20;

uint8_t* record_memory = nullptr;
std::FILE* record_file = nullptr;
ReplayWriter writer;
char record_path[1024] = {};
bool tick_open = false;

void note_command(int32_t command) {
    if (tick_open) replay_command(writer, command);
}

}  // namespace

bool StartSessionRecording(const char* path) {
    std::snprintf(record_path, sizeof record_path, "%s", path);
    // The file is made now, so that a path that cannot be written is told
    // before the player plays a session that would be lost.
    record_file = std::fopen(path, "wb");
    if (record_file == nullptr) {
        std::fprintf(stderr, "arena: %s: cannot write the replay\n", record_path);
        return false;
    }
    record_memory = new (std::nothrow) uint8_t[RECORD_CAPACITY];
    if (record_memory == nullptr) {
        std::fprintf(stderr, "arena: no memory to record the session\n");
        std::fclose(record_file);
        record_file = nullptr;
        return false;
    }
    replay_begin(writer, record_memory, RECORD_CAPACITY, CHECKSUM_EVERY);
    bot_command_hook = note_command;
    return true;
}

bool SessionRecording() { return record_memory != nullptr; }

void RecordedTick(uintptr_t timer_id, uintptr_t message, uintptr_t user_data, uintptr_t reserved1,
                  uintptr_t reserved2) {
    const std::lock_guard<std::recursive_mutex> lock(world_mutex);
    // Only a tick in play moves the world.
    tick_open = world.GameState == PLAYING;
    if (tick_open) replay_tick_starts(writer);
    SimulationTick(timer_id, message, user_data, reserved1, reserved2);
    if (tick_open) replay_tick_ends(writer);
    tick_open = false;
}

bool FinishSessionRecording() {
    if (record_memory == nullptr) return true;
    bot_command_hook = nullptr;
    const size_t size = replay_finish(writer);
    std::FILE* out = record_file;
    record_file = nullptr;
    bool written = std::fwrite(record_memory, 1, size, out) == size;
    if (std::fclose(out) != 0) written = false;
    if (!written) std::fprintf(stderr, "arena: %s: cannot write the replay\n", record_path);
    delete[] record_memory;
    record_memory = nullptr;
    return written;
}
