// The aiming phase of the tick: bots that see the player turn towards it and
// fire when lined up; the others ask the bot plug-in where to wander.
#pragma once

#include <cstdint>

#include "bot/bot_contract.h"
#include "sim/world.h"

void RunAimingPhase();

// Whether a player of this size at (x, y) lies in the bot's aiming box, which
// grows with the player's size: a bigger player is seen from further.
bool in_aiming_box(const Actor& bot, int64_t x, int64_t y, uint32_t player_size);

// A bot that has the player in its box turns towards (x, y) by 5 degrees, or
// by 1 when nearly lined up, and asks for a shot only when it was exactly
// lined up before the turn. A heading of 360 may stand: only its sine and
// cosine are ever used.
struct AimTurn {
    int32_t heading;
    bool lined_up;
};
AimTurn aim_turn(const Actor& bot, int32_t x, int32_t y);

// The plug-in's entry the tick calls: the bot_move the program was linked
// with, unless the player named another plug-in at start.
using BotMoveFunction = int32_t(BOT_CALL*)(int32_t x, int32_t y, int32_t heading, uint32_t size,
                                           int32_t last_wall, const BotWall* walls, int32_t* command,
                                           uint8_t* memory);
extern BotMoveFunction bot_move_function;

// Told every command the plug-in returns, in the order the tick asks, when
// set (a session being recorded); null otherwise.
using BotCommandHook = void (*)(int32_t command);
extern BotCommandHook bot_command_hook;
