/*
 * Stands in for the bot plug-in's bot_move entry point: each call is recorded and answered by a
 * reply function that tests set with script_bot_command or script_bot_replies. A gtest listener
 * resets the reply to 0 and clears the record at the start of every test. slot_of_call maps a
 * recorded call back to an actor slot through its memory pointer.
 */
#include "support/scripted_bot.h"

#include <gtest/gtest.h>

#include <utility>

#include "sim/world.h"

namespace {

struct Script {
    std::function<int32_t(const BotMoveCall&)> reply;
    std::vector<BotMoveCall> calls;
};

// A function-local static, built on first use, so registered can reach it during static
// initialisation whatever the order.
Script& script() {
    static Script s;
    return s;
}

void reset_script() {
    script().reply = [](const BotMoveCall&) { return 0; };
    script().calls.clear();
}

// Resets the script before every test, so no test sees another's commands.
class ScriptReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { reset_script(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScriptReset);
    reset_script();
    return true;
}();

}  // namespace

void script_bot_command(int32_t command) {
    script().reply = [command](const BotMoveCall&) { return command; };
}

void script_bot_replies(std::function<int32_t(const BotMoveCall&)> reply) {
    script().reply = std::move(reply);
}

const std::vector<BotMoveCall>& bot_move_calls() { return script().calls; }

int32_t slot_of_call(const BotMoveCall& call) {
    for (int32_t slot = 0; slot < ACTOR_TABLE_SIZE; ++slot) {
        if (call.memory == world.actors[slot].bot_memory) return slot;
    }
    return -1;
}

extern "C" int32_t BOT_CALL bot_move(int32_t x, int32_t y, int32_t heading, uint32_t size,
                                     int32_t last_wall, const BotWall* walls, int32_t* command,
                                     uint8_t* memory) {
    // Records the command as passed in, before the reply replaces it.
    const BotMoveCall call{x, y, heading, size, last_wall, walls, *command, memory};
    script().calls.push_back(call);
    *command = script().reply(call);
    return 77;  // the game must ignore what bot_move returns
}
