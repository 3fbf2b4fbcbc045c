// The host's side of one bot_move: the plug-in is handed copies of the
// bot's memory area, the command word and the walls, laid out between
// guard bytes in a page that ends at an inaccessible one, so that the host
// can tell the lab when the plug-in wrote where it must not.
#pragma once

#include <cstdint>

#include "tools/lab/channel.h"

using BotMoveFunction = int32_t(BOT_CALL*)(int32_t, int32_t, int32_t, uint32_t, int32_t, const BotWall*,
                                           int32_t*, uint8_t*);
// An optional export: a plug-in that draws random numbers may offer it so
// that the lab can make its rounds repeatable.
using BotSeedFunction = void(BOT_CALL*)(uint64_t);

// Maps the guarded area. False when it cannot.
bool prepare_guarded_area();

// The level's walls, kept twice: the copy the plug-in is shown, and one to
// compare it with after every call.
void set_guarded_walls(const BotWall* walls, int32_t last_wall);

// Calls the plug-in with the call's arguments and fills the reply.
void call_guarded(BotMoveFunction move, const CallEntry& call, uint32_t number, ReplyMessage& reply);
