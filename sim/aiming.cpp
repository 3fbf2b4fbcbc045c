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

void aim_at_player(Actor& bot, const Actor& player) {
    const AimTurn turn = aim_turn(bot, player.x, player.y);
    bot.heading = turn.heading;
    bot.fire_request = turn.lined_up ? 1 : 0;
}

// A wandering bot never fires; its turn and speed come from the plug-in.
void ask_plugin(Actor& bot) {
    bot.fire_request = 0;
    int32_t command = 0;
    bot_move_function(bot.x, bot.y, bot.heading, bot.size, world.last_wall,
             reinterpret_cast<const BotWall*>(world.walls), &command, bot.bot_memory);
    if (bot_command_hook != nullptr) bot_command_hook(command);
    bot.speed = 0;
    int64_t heading = bot.heading;
    if (command & BOT_TURN_LEFT) heading = turned_on_below_zero(heading - COMMAND_TURN);
    if (command & BOT_TURN_RIGHT) heading = turned_back_above(heading + COMMAND_TURN);
    bot.heading = static_cast<int32_t>(heading);
    if (command & BOT_ADVANCE) bot.speed = COMMAND_SPEED;
}

}  // namespace

BotCommandHook bot_command_hook = nullptr;
BotMoveFunction bot_move_function = bot_move;

bool in_aiming_box(const Actor& bot, int64_t x, int64_t y, uint32_t player_size) {
    const int64_t reach = int64_t{player_size / 2} + bot.range;
    return magnitude(bot.x - x) < reach && magnitude(bot.y - y) < reach;
}

AimTurn aim_turn(const Actor& bot, int32_t x, int32_t y) {
    const int32_t target = heading_towards(bot.x, bot.y, x, y);
    // One correction only: the bot's heading may lie outside 0..359.
    int64_t delta = int64_t{target} - bot.heading;
    if (delta < -180) delta += FULL_TURN;
    if (delta > 180) delta -= FULL_TURN;
    const int64_t step = magnitude(delta) <= AIM_STEP ? AIM_FINE_STEP : AIM_STEP;
    int64_t heading = bot.heading;
    if (delta > 0) heading += step;
    if (delta < 0) heading -= step;
    heading = turned_on_below_zero(turned_back_above(heading, FULL_TURN));
    return AimTurn{static_cast<int32_t>(heading), delta == 0};
}

void RunAimingPhase() {
    // A player slot outside the table (never made by a level) is no player.
    const Actor* player = player_slot_valid() ? &world.actors[world.player_index] : nullptr;
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == world.player_index) continue;
        Actor& bot = world.actors[d];
        if (player != nullptr && in_aiming_box(bot, player->x, player->y, player->size)) {
            aim_at_player(bot, *player);
        } else {
            ask_plugin(bot);
        }
    }
}
