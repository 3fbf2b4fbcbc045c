#include "sim/aiming.h"

#include <cstddef>
#include <cstdint>

#include "bot/bot_contract.h"
#include "sim/geometry.h"
#include "sim/world.h"

// The plug-in reads the game's own wall table through the contract's record.
static_assert(sizeof(BotWall) == 16 && sizeof(Rect) == sizeof(BotWall), "a wall record is 16 bytes");
static_assert(offsetof(Rect, left) == offsetof(BotWall, left) &&
                  offsetof(Rect, top) == offsetof(BotWall, top) &&
                  offsetof(Rect, right) == offsetof(BotWall, right) &&
                  offsetof(Rect, bottom) == offsetof(BotWall, bottom),
              "a wall record has the layout of Rect");
static_assert(sizeof(Actor{}.bot_memory) == BOT_MEMORY_SIZE, "each bot keeps the plug-in's area");

namespace {

constexpr int32_t AIM_STEP = 5;        // degrees per tick while far off target
constexpr int32_t AIM_FINE_STEP = 1;   // within AIM_STEP degrees of it
constexpr int32_t COMMAND_TURN = 15;   // degrees per turn bit
constexpr uint32_t COMMAND_SPEED = 5;  // pixels per tick with the advance bit

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

// The box grows with the player's size: a bigger player is seen from further.
bool player_in_aiming_box(const Actor& bot, const Actor& player) {
    const int64_t reach = int64_t{player.size / 2} + bot.range;
    return magnitude(int64_t{bot.x} - player.x) < reach &&
           magnitude(int64_t{bot.y} - player.y) < reach;
}

// Turns towards the player by 5 degrees, or by 1 when nearly lined up, and
// asks for a shot only when exactly lined up. A heading of 360 may stand:
// only its sine and cosine are ever used.
void aim_at_player(Actor& bot, const Actor& player) {
    const int32_t target = heading_towards(bot.x, bot.y, player.x, player.y);
    int64_t delta = int64_t{target} - bot.heading;
    if (delta < -180) delta += 360;
    if (delta > 180) delta -= 360;
    const int64_t step = magnitude(delta) <= AIM_STEP ? AIM_FINE_STEP : AIM_STEP;
    int64_t heading = bot.heading;
    if (delta > 0) heading += step;
    if (delta < 0) heading -= step;
    if (heading > 360) heading -= 360;
    if (heading < 0) heading += 360;
    bot.heading = static_cast<int32_t>(heading);
    bot.fire_request = delta == 0 ? 1 : 0;
}

// A wandering bot never fires; its turn and speed come from the plug-in.
void ask_plugin(Actor& bot) {
    bot.fire_request = 0;
    int32_t command = 0;
    bot_move(bot.x, bot.y, bot.heading, bot.size, world.last_wall,
             reinterpret_cast<const BotWall*>(world.walls), &command, bot.bot_memory);
    if (bot_command_hook != nullptr) bot_command_hook(command);
    bot.speed = 0;
    int64_t heading = bot.heading;
    if (command & BOT_TURN_LEFT) {
        heading -= COMMAND_TURN;
        if (heading < 0) heading += 360;
    }
    if (command & BOT_TURN_RIGHT) {
        heading += COMMAND_TURN;
        if (heading > 359) heading -= 360;
    }
    bot.heading = static_cast<int32_t>(heading);
    if (command & BOT_ADVANCE) bot.speed = COMMAND_SPEED;
}

}  // namespace

BotCommandHook bot_command_hook = nullptr;

void RunAimingPhase() {
    // A player slot outside the table (never made by a level) is no player.
    const bool player_exists = world.player_index >= 0 && world.player_index < ACTOR_TABLE_SIZE;
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == world.player_index) continue;
        Actor& bot = world.actors[d];
        if (player_exists && player_in_aiming_box(bot, world.actors[world.player_index])) {
            aim_at_player(bot, world.actors[world.player_index]);
        } else {
            ask_plugin(bot);
        }
    }
}
