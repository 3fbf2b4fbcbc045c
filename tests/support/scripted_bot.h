// A scripted stand-in for the bot plug-in, linked in place of librovbot.so
// (library scripted_bot): bot_move answers with the command a test sets and
// records the arguments of every call. Every test starts with command 0 and
// an empty record.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "bot/bot_contract.h"

struct BotMoveCall {
    int32_t x;
    int32_t y;
    int32_t heading;
    uint32_t size;
    int32_t last_wall;
    const BotWall* walls;
    int32_t command_on_entry;
    uint8_t* memory;
};

// Every call answers this command.
void script_bot_command(int32_t command);

// Every call answers what the function gives for it (e.g. per bot, found by
// its memory area); replaces a fixed command.
void script_bot_replies(std::function<int32_t(const BotMoveCall&)> reply);

// The calls since the test started, in order.
const std::vector<BotMoveCall>& bot_move_calls();

// The actor slot whose memory area a call was given, or -1.
int32_t slot_of_call(const BotMoveCall& call);
