#include "shell/session_record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "sim/aiming.h"
#include "sim/log_writer.h"
#include "sim/replay.h"
#include "sim/tick.h"
#include "sim/world.h"

namespace {

// Room for hours of play: a tick takes some 20 bytes and 4 a bot that asks
// the plug-in. A full record simply ends there. The whole record stays in
// memory, as the closing hash covers all of it.
constexpr size_t RECORD_CAPACITY = size_t{64} << 20;
// A checksum every second of play; the record goes to its file with each.
constexpr uint32_t CHECKSUM_EVERY = 20;

uint8_t* record_memory = nullptr;
std::FILE* record_file = nullptr;
ReplayWriter writer;
char record_path[1024] = {};
bool tick_open = false;
// The record's first bytes already in the file, and whether the file took
// them all: after a failure nothing more is recorded. Only the tick's
// thread touches them during play, the main thread before and after it.
size_t written = 0;
bool write_failed = false;
int write_error = 0;

void note_command(int32_t command) {
    if (tick_open) replay_command(writer, command);
}

// Hands the record up to end to the system (the file is unbuffered): what
// a crash of the game keeps. False, with the system's reason kept, when
// the file took less; nothing more is written after that.
bool write_record_up_to(size_t end) {
    if (write_failed) return false;
    const size_t wanted = end - written;
    errno = 0;
    const size_t taken = std::fwrite(record_memory + written, 1, wanted, record_file);
    written += taken;
    if (taken == wanted) return true;
    write_failed = true;
    write_error = errno;
    return false;
}

// Tells why the file took no more, once, on standard error and in the log
// when there is one; what follows says what became of the recording.
void tell_write_failure(const char* what_follows) {
    char line[1200];
    std::snprintf(line, sizeof line, "%s: cannot write the replay: %s%s", record_path,
                  write_error != 0 ? std::strerror(write_error) : "the file took less than was written",
                  what_follows);
    std::fprintf(stderr, "arena: %s\n", line);
    if (game_log != nullptr) game_log->Write(line);
}

}  // namespace

bool StartSessionRecording(const char* path) {
    std::snprintf(record_path, sizeof record_path, "%s", path);
    written = 0;
    write_failed = false;
    write_error = 0;
    // The file is made and its header written now, so that a path that
    // cannot be written is told before the player plays a session that
    // would be lost.
    record_file = std::fopen(path, "wb");
    if (record_file == nullptr) {
        std::fprintf(stderr, "arena: %s: cannot write the replay: %s\n", record_path, std::strerror(errno));
        return false;
    }
    // Unbuffered: every write reaches the system at once, and the library
    // makes no buffer of its own during play.
    std::setvbuf(record_file, nullptr, _IONBF, 0);
    record_memory = new (std::nothrow) uint8_t[RECORD_CAPACITY];
    if (record_memory == nullptr) {
        std::fprintf(stderr, "arena: no memory to record the session\n");
        std::fclose(record_file);
        record_file = nullptr;
        return false;
    }
    replay_begin(writer, record_memory, RECORD_CAPACITY, CHECKSUM_EVERY);
    if (!write_record_up_to(writer.size)) {
        tell_write_failure("");
        std::fclose(record_file);
        record_file = nullptr;
        delete[] record_memory;
        record_memory = nullptr;
        return false;
    }
    bot_command_hook = note_command;
    return true;
}

bool SessionRecording() { return record_memory != nullptr; }

void RecordedTick(uintptr_t timer_id, uintptr_t message, uintptr_t user_data, uintptr_t reserved1,
                  uintptr_t reserved2) {
    size_t due = 0;
    {
        const std::lock_guard<std::recursive_mutex> lock(world_mutex);
        // Only a tick in play moves the world.
        tick_open = world.GameState == PLAYING && !write_failed;
        const int64_t ticks_before = writer.ticks;
        if (tick_open) replay_tick_starts(writer);
        SimulationTick(timer_id, message, user_data, reserved1, reserved2);
        if (tick_open) replay_tick_ends(writer);
        // A second of play ends with its checksum; out of play, what the
        // last ticks in play added is written at once.
        const bool second_done = writer.ticks != ticks_before && writer.ticks % CHECKSUM_EVERY == 0;
        if (second_done || !tick_open) due = replay_settled_size(writer);
        tick_open = false;
    }
    // Outside the lock: a slow disk holds up the next tick at worst, never
    // the main thread's drawing and input.
    if (!write_failed && due > written && !write_record_up_to(due)) {
        tell_write_failure("; the recording stops, and the file keeps what was written before");
    }
}

bool FinishSessionRecording() {
    if (record_memory == nullptr) return true;
    bot_command_hook = nullptr;
    // After a failure during play, which was told then, the file stays cut
    // where the failure came: the replay runs up to there.
    bool ok = !write_failed;
    if (ok && !write_record_up_to(replay_finish(writer))) {
        tell_write_failure("");
        ok = false;
    }
    errno = 0;
    if (std::fclose(record_file) != 0 && ok) {
        write_error = errno;
        tell_write_failure("");
        ok = false;
    }
    record_file = nullptr;
    delete[] record_memory;
    record_memory = nullptr;
    return ok;
}
