// The lab's bot_move, which the game's tick calls for every wandering bot:
// it hands the call to the round's plug-in host, or, while a replay runs,
// hands out the recorded commands.
//
// The tick asks the bots in slot order, and nothing a bot's call changes
// is shown to a later bot's call (each call sees only its own bot's
// position, heading, size and memory, and the aiming phase moves nobody).
// So at a tick's first call the lab knows every call the tick will make,
// and sends them to the host at once; each later call takes its answer,
// after checking that the tick asked exactly what was sent.
#include <cstring>

#include "sim/aiming.h"
#include "sim/replay.h"
#include "sim/world.h"
#include "tools/lab/host_link.h"

namespace {

HostLink* active_host = nullptr;
bool replaying = false;
CommandListener command_listener = nullptr;
void* listener_context = nullptr;

// The calls sent for the current tick and those still to be answered.
CallEntry planned[CHANNEL_BATCH_CAPACITY];
int32_t planned_slot[CHANNEL_BATCH_CAPACITY];
uint32_t planned_count = 0;
uint32_t answered = 0;

// The slot whose memory area this is, or -1.
int32_t slot_of(const uint8_t* memory) {
    for (int32_t d = 0; d <= world.last_actor && d < ACTOR_TABLE_SIZE; ++d) {
        if (world.actors[d].bot_memory == memory) return d;
    }
    return -1;
}

// The calls the rest of this tick's aiming phase will make, from slot
// first on: every bot without the player in its aiming box.
void plan_calls(int32_t first) {
    planned_count = 0;
    answered = 0;
    const Actor* player = player_slot_valid() ? &world.actors[world.player_index] : nullptr;
    for (int32_t d = first; d <= world.last_actor && planned_count < CHANNEL_BATCH_CAPACITY; ++d) {
        if (d == world.player_index) continue;
        const Actor& bot = world.actors[d];
        if (player != nullptr && in_aiming_box(bot, player->x, player->y, player->size)) continue;
        CallEntry& call = planned[planned_count];
        call.x = bot.x;
        call.y = bot.y;
        call.heading = bot.heading;
        call.size = bot.size;
        std::memcpy(call.memory, bot.bot_memory, BOT_MEMORY_SIZE);
        planned_slot[planned_count] = d;
        ++planned_count;
    }
}

bool as_planned(const CallEntry& call, int32_t slot, int32_t x, int32_t y, int32_t heading, uint32_t size,
                const uint8_t* memory, int32_t at) {
    return slot == at && call.x == x && call.y == y && call.heading == heading && call.size == size &&
           std::memcmp(call.memory, memory, BOT_MEMORY_SIZE) == 0;
}

int32_t ask_host(int32_t x, int32_t y, int32_t heading, uint32_t size, int32_t* command, uint8_t* memory) {
    const int32_t slot = slot_of(memory);
    if (answered == planned_count) {
        if (slot < 0) {
            // Not a bot of the world's table (a test's own call): on its own.
            return host_call(*active_host, x, y, heading, size, *command, memory) ? 0 : 1;
        }
        plan_calls(slot);
        if (planned_count == 0 || !host_send_calls(*active_host, planned, planned_count)) return 1;
    }
    if (!as_planned(planned[answered], planned_slot[answered], x, y, heading, size, memory, slot)) {
        // Only a change to the tick's rules could bring this about; the
        // round cannot go on honestly.
        active_host->end = HostEnd::LinkFailed;
        active_host->end_tick = active_host->tick;
        active_host->detail = "the tick asked the plug-in something the lab did not foresee";
        planned_count = answered = 0;
        return 1;
    }
    ++answered;
    return host_answer(*active_host, *command, memory) ? 0 : 1;
}

}  // namespace

void host_route(HostLink* link) {
    active_host = link;
    replaying = false;
    planned_count = answered = 0;
}

void route_bot_move_to_replay() {
    host_route(nullptr);
    replaying = true;
}

void listen_to_commands(CommandListener listener, void* context) {
    command_listener = listener;
    listener_context = context;
}

extern "C" int32_t BOT_CALL bot_move(int32_t x, int32_t y, int32_t heading, uint32_t size, int32_t,
                                     const BotWall*, int32_t* command, uint8_t* memory) {
    if (replaying) {
        replay_next_command(*command);
        return 0;
    }
    int32_t result = 1;
    *command = 0;
    // A host that has ended leaves its bots standing for the rest of the
    // tick; the round ends after it.
    if (active_host != nullptr && active_host->end == HostEnd::None) {
        result = ask_host(x, y, heading, size, command, memory);
        if (result != 0) *command = 0;
    }
    if (command_listener != nullptr) command_listener(listener_context, *command);
    return result;
}
