#include "tools/lab/host/guarded_call.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

// Guard bytes on both sides of the memory area and of the command word: a
// write just past the area changes a guard byte, a write far past it
// reaches the inaccessible page and faults.
constexpr size_t GUARD_BYTES = 64;
constexpr uint8_t GUARD_VALUE = 0xA5;

struct GuardedArea {
    uint8_t before[GUARD_BYTES];
    uint8_t memory[BOT_MEMORY_SIZE];
    uint8_t between[GUARD_BYTES];
    int32_t command;
    uint8_t after[GUARD_BYTES];
    BotWall walls[CHANNEL_WALL_CAPACITY];
    uint8_t after_walls[GUARD_BYTES];
};

GuardedArea* area = nullptr;
BotWall kept_walls[CHANNEL_WALL_CAPACITY];
BotWall* shown_walls = nullptr;
int32_t wall_count = 0;
int32_t last_wall_index = -1;

bool guard_intact(const uint8_t* bytes) {
    for (size_t i = 0; i < GUARD_BYTES; ++i) {
        if (bytes[i] != GUARD_VALUE) return false;
    }
    return true;
}

}  // namespace

bool prepare_guarded_area() {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t body = (sizeof(GuardedArea) + page - 1) / page * page;
    void* block = mmap(nullptr, body + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return false;
    uint8_t* middle = static_cast<uint8_t*>(block) + page;
    if (mprotect(middle, body, PROT_READ | PROT_WRITE) != 0) return false;
    // The area ends where the upper inaccessible page begins.
    area = reinterpret_cast<GuardedArea*>(middle + body - sizeof(GuardedArea));
    return true;
}

void set_guarded_walls(const BotWall* walls, int32_t last_wall) {
    wall_count = last_wall < 0 ? 0 : last_wall + 1;
    if (wall_count > CHANNEL_WALL_CAPACITY) wall_count = CHANNEL_WALL_CAPACITY;
    last_wall_index = wall_count - 1;
    std::memcpy(kept_walls, walls, static_cast<size_t>(wall_count) * sizeof(BotWall));
    // The walls sit at the end of the copy, so that reading past them
    // faults no sooner than reading past the game's table would.
    shown_walls = area->walls + (CHANNEL_WALL_CAPACITY - wall_count);
    std::memcpy(shown_walls, walls, static_cast<size_t>(wall_count) * sizeof(BotWall));
}

void call_guarded(BotMoveFunction move, const CallEntry& call, uint32_t number, ReplyMessage& reply) {
    std::memset(area->before, GUARD_VALUE, GUARD_BYTES);
    std::memset(area->between, GUARD_VALUE, GUARD_BYTES);
    std::memset(area->after, GUARD_VALUE, GUARD_BYTES);
    std::memset(area->after_walls, GUARD_VALUE, GUARD_BYTES);
    std::memcpy(area->memory, call.memory, BOT_MEMORY_SIZE);
    area->command = 0;

    move(call.x, call.y, call.heading, call.size, last_wall_index, shown_walls, &area->command, area->memory);

    reply.kind = HostMessageKind::Reply;
    reply.call = number;
    reply.command = area->command;
    std::memcpy(reply.memory, area->memory, BOT_MEMORY_SIZE);
    reply.fault = CallFault::None;
    if (!guard_intact(area->before) || !guard_intact(area->between) || !guard_intact(area->after) ||
        !guard_intact(area->after_walls)) {
        reply.fault = CallFault::WroteOutsideMemory;
    } else if (std::memcmp(shown_walls, kept_walls, static_cast<size_t>(wall_count) * sizeof(BotWall)) != 0) {
        reply.fault = CallFault::WroteIntoWalls;
    }
}
