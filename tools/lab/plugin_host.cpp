/*
 * Runs a bot plug-in inside the lab's own process in place of the game's bot_move. load_plugin
 * opens the library and finds its entry points. route_bot_move picks the plug-in, watch and record
 * that later bot_move calls use, while route_bot_move_to_replay makes those calls hand out replay
 * commands instead. Each call copies the bot's memory, command and walls into one area between
 * inaccessible pages, with guard bytes around each part. It then times the plug-in, checks the
 * guards and walls for stray writes, and copies the memory and command back.
 */
#include "tools/lab/plugin_host.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "sim/replay.h"

namespace {

// Guard bytes on both sides of the copy of the memory area and of the
// command word, in a page of its own between two inaccessible pages: a write
// just past the area changes a guard byte, a write far past it faults.
constexpr size_t GUARD_BYTES = 64;
constexpr uint8_t GUARD_VALUE = 0xA5;
// At most this many walls are copied into the area for one call.
constexpr size_t WALL_COPY_CAPACITY = 128;

// Each guard directly follows something a stray write would reach: the memory, the command, and
// finally the wall copy at the very end.
struct GuardedArea {
    uint8_t before[GUARD_BYTES];
    uint8_t memory[BOT_MEMORY_SIZE];
    uint8_t between[GUARD_BYTES];
    int32_t command;
    uint8_t after[GUARD_BYTES];
    BotWall walls[WALL_COPY_CAPACITY];
    uint8_t after_walls[GUARD_BYTES];
};

// Set by route_bot_move and read by each bot_move; a null plug-in makes every bot stand still.
const LoadedPlugin* active_plugin = nullptr;
CallWatch* active_watch = nullptr;
CallRecord* active_record = nullptr;
CommandListener command_listener = nullptr;
void* listener_context = nullptr;
// Made on first use and kept from then on.
GuardedArea* guarded = nullptr;
bool replaying = false;

GuardedArea* guarded_area() {
    if (guarded != nullptr) return guarded;
    const long page = sysconf(_SC_PAGESIZE);
    size_t body = sizeof(GuardedArea);
    // The body is rounded up to whole pages: with 4096-byte pages, a 5000-byte area gets 8192
    // bytes, with one inaccessible page below it and one above.
    body = (body + static_cast<size_t>(page) - 1) / static_cast<size_t>(page) * static_cast<size_t>(page);
    const size_t total = body + 2 * static_cast<size_t>(page);
    void* block = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    uint8_t* middle = static_cast<uint8_t*>(block) + page;
    if (mprotect(middle, body, PROT_READ | PROT_WRITE) != 0) return nullptr;
    // The area ends where the upper inaccessible page begins.
    guarded = reinterpret_cast<GuardedArea*>(middle + body - sizeof(GuardedArea));
    return guarded;
}

bool guard_intact(const uint8_t* bytes) {
    for (size_t i = 0; i < GUARD_BYTES; ++i) {
        if (bytes[i] != GUARD_VALUE) return false;
    }
    return true;
}

int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

void note_time(CallRecord& r, int64_t ns) {
    r.calls += 1;
    if (ns > r.worst_ns) r.worst_ns = ns;
    // Every call counts toward calls and worst_ns, but only one call in every stride is sampled.
    // With stride 2, calls 1, 3 and 5 are sampled. When the samples are full, the even-indexed
    // ones are kept and the stride doubles. The current call is then kept only if it falls on the
    // new stride.
    if ((r.calls - 1) % r.stride != 0) return;
    if (r.timed == MAX_TIMED_CALLS) {
        // Keep every other sample and time half as often from now on.
        for (int32_t i = 0; i < MAX_TIMED_CALLS / 2; ++i) r.call_ns[i] = r.call_ns[2 * i];
        r.timed = MAX_TIMED_CALLS / 2;
        r.stride *= 2;
        if ((r.calls - 1) % r.stride != 0) return;
    }
    // Times are clamped to fit int32_t, about 2.1 seconds.
    r.call_ns[r.timed++] = static_cast<int32_t>(ns > INT32_MAX ? INT32_MAX : ns);
}

void note_fault(PluginFault fault) {
    // Only the first fault of a record is kept, with the watch's tick, or 0 when there is no
    // watch.
    if (active_record == nullptr || active_record->fault != PluginFault::None) return;
    active_record->fault = fault;
    active_record->fault_tick = active_watch != nullptr ? active_watch->tick : 0;
}

}  // namespace

bool load_plugin(const std::string& path, LoadedPlugin& plugin, std::string& error) {
    // A bare name would send dlopen searching the library path.
    const std::string where = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every symbol during the load, so a missing one fails here rather than in
    // mid-game.
    void* handle = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = path + ": cannot load the plug-in: " + (why != nullptr ? why : "unknown reason");
        return false;
    }
    void* move = dlsym(handle, "bot_move");
    if (move == nullptr) {
        dlclose(handle);
        error = path + ": not a bot plug-in: it does not export bot_move";
        return false;
    }
    plugin.handle = handle;
    plugin.path = path;
    plugin.move = reinterpret_cast<BotMoveFunction>(move);
    // bot_seed is optional, so this pointer may be null.
    plugin.seed = reinterpret_cast<BotSeedFunction>(dlsym(handle, "bot_seed"));
    return true;
}

void unload_plugin(LoadedPlugin& plugin) {
    if (plugin.handle != nullptr) dlclose(plugin.handle);
    // Resetting the plug-in makes a second unload do nothing.
    plugin = LoadedPlugin{};
}

void route_bot_move_to_replay() {
    // replaying is set after the call because route_bot_move always clears it.
    route_bot_move(nullptr, nullptr, nullptr);
    replaying = true;
}

void route_bot_move(const LoadedPlugin* plugin, CallWatch* watch, CallRecord* record) {
    replaying = false;
    active_plugin = plugin;
    active_watch = watch;
    active_record = record;
}

void listen_to_commands(CommandListener listener, void* context) {
    command_listener = listener;
    listener_context = context;
}

void reset_call_record(CallRecord& record) {
    record.calls = 0;
    record.odd_commands = 0;
    record.worst_ns = 0;
    record.timed = 0;
    record.stride = 1;
    record.fault = PluginFault::None;
    record.fault_tick = 0;
}

// The game's tick calls this for every wandering bot.
extern "C" int32_t BOT_CALL bot_move(int32_t x, int32_t y, int32_t heading, uint32_t size, int32_t last_wall,
                                     const BotWall* walls, int32_t* command, uint8_t* memory) {
    if (replaying) {
        replay_next_command(*command);
        return 0;
    }
    GuardedArea* area = guarded_area();
    // With no plug-in, no move function or no guarded area, the bot stands still (command 0) and
    // the call returns 1.
    if (active_plugin == nullptr || active_plugin->move == nullptr || area == nullptr) {
        *command = 0;
        return 1;
    }
    // The guards are refilled on every call, so any damage found afterwards comes from this call.
    std::memset(area->before, GUARD_VALUE, GUARD_BYTES);
    std::memset(area->between, GUARD_VALUE, GUARD_BYTES);
    std::memset(area->after, GUARD_VALUE, GUARD_BYTES);
    std::memset(area->after_walls, GUARD_VALUE, GUARD_BYTES);
    std::memcpy(area->memory, memory, BOT_MEMORY_SIZE);
    area->command = 0;
    // last_wall is the index of the last wall: -1 means no walls, and 5 means six.
    const size_t wall_count = last_wall < 0 ? 0 : static_cast<size_t>(last_wall) + 1;
    const size_t copied = wall_count < WALL_COPY_CAPACITY ? wall_count : WALL_COPY_CAPACITY;
    // The walls sit at the end of the copy, so that reading past them faults
    // no sooner than reading past the game's table would.
    BotWall* wall_copy = area->walls + (WALL_COPY_CAPACITY - copied);
    std::memcpy(wall_copy, walls, copied * sizeof(BotWall));

    if (active_watch != nullptr) {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        // The watch holds the start times while the plug-in runs; call_started_ns is set back to 0
        // once it returns.
        active_watch->call_started_cpu_ns = int64_t{cpu.tv_sec} * 1000000000 + cpu.tv_nsec;
    }
    const int64_t start = now_ns();
    if (active_watch != nullptr) active_watch->call_started_ns = start;
    const int32_t result =
        active_plugin->move(x, y, heading, size, last_wall, wall_copy, &area->command, area->memory);
    const int64_t end = now_ns();
    if (active_watch != nullptr) active_watch->call_started_ns = 0;

    // An overwritten guard is checked before any wall change, so a call that does both is noted
    // only as WroteOutsideMemory.
    if (!guard_intact(area->before) || !guard_intact(area->between) || !guard_intact(area->after) ||
        !guard_intact(area->after_walls)) {
        note_fault(PluginFault::WroteOutsideMemory);
    } else if (std::memcmp(wall_copy, walls, copied * sizeof(BotWall)) != 0) {
        note_fault(PluginFault::WroteIntoWalls);
    }
    const int32_t given = area->command;
    if (active_record != nullptr) {
        note_time(*active_record, end - start);
        // A command with any bit beyond turn left, turn right and advance is counted as odd, but
        // it is still passed on unchanged.
        const bool unknown_bits = (given & ~(BOT_TURN_LEFT | BOT_TURN_RIGHT | BOT_ADVANCE)) != 0;

        if (unknown_bits) active_record->odd_commands += 1;
    }
    // The listener gets every command the plug-in gives, odd ones included.
    if (command_listener != nullptr) command_listener(listener_context, given);
    std::memcpy(memory, area->memory, BOT_MEMORY_SIZE);
    *command = given;
    return result;
}
