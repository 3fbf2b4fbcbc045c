// The sample bot plug-in: bots advance in a straight line, make a random
// 15-degree turn once in every sixteen calls, and when they did not move
// since the last call they turn until they can move again. It looks only at
// the position and its own memory area, never at heading, size or walls.
#include "bot/bot_contract.h"
#include "bot/wander_random.h"

namespace {

// The plug-in's state in the first 10 bytes of the bot's memory area,
// little-endian whatever the host: last_x, last_y, step, last_turn.
constexpr int LAST_X = 0;
constexpr int LAST_Y = 4;
constexpr int STEP = 8;       // calls since the last random turn
constexpr int LAST_TURN = 9;  // the last random command (5 or 6), 0 before one

// Calls between random turns: a turn comes when step is past this.
constexpr uint8_t STEPS_PER_TURN = 15;

int32_t read_le32(const uint8_t* p) {
    const uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                       uint32_t{p[3]} << 24;
    return static_cast<int32_t>(v);
}

void write_le32(uint8_t* p, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

extern "C" BOT_EXPORT int32_t BOT_CALL bot_move(int32_t x, int32_t y, int32_t /*heading*/,
                                                uint32_t /*size*/, int32_t /*last_wall*/,
                                                const BotWall* /*walls*/, int32_t* command,
                                                uint8_t* memory) {
    // Nothing to write to: refuse rather than fault.
    if (command == nullptr || memory == nullptr) return 1;

    const int32_t last_x = read_le32(memory + LAST_X);
    const int32_t last_y = read_le32(memory + LAST_Y);
    uint8_t step = memory[STEP];
    uint8_t last_turn = memory[LAST_TURN];
    rovbot::WanderRandom random(rovbot::utc_millisecond_of_day());

    bool turn_at_random = true;
    if (step <= STEPS_PER_TURN) {
        if (x != last_x || y != last_y) {
            *command = BOT_ADVANCE;
            turn_at_random = false;
        } else if (step == 1) {
            // Blocked right after a random turn: keep turning that way.
            *command = last_turn;
            step = 0;
            turn_at_random = false;
        } else {
            step = 0;
        }
    }
    if (turn_at_random) {
        *command = random.coin() == 0 ? BOT_ADVANCE | BOT_TURN_LEFT : BOT_ADVANCE | BOT_TURN_RIGHT;
        last_turn = static_cast<uint8_t>(*command);
        step = 0;
    }
    step = static_cast<uint8_t>(step + 1);

    write_le32(memory + LAST_X, x);
    write_le32(memory + LAST_Y, y);
    memory[STEP] = step;
    memory[LAST_TURN] = last_turn;
    return 0;
}
