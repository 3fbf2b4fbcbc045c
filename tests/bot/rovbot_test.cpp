// The real sample plug-in, called through its exported symbol: this program
// is linked to librovbot.so and finds it beside itself at start.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bot/bot_contract.h"

namespace {

using Memory = std::array<uint8_t, BOT_MEMORY_SIZE>;

// The plug-in's layout: last_x, last_y (little-endian int32), step, last_turn.
// The bytes it does not use hold a pattern that must survive every call.
Memory with_state(Memory m, int32_t last_x, int32_t last_y, uint8_t step, uint8_t last_turn) {
    // Shifts the unsigned value so that a negative position stores its two's complement bytes,
    // lowest byte first; last_x takes bytes 0..3 and last_y bytes 4..7.
    for (int b = 0; b < 4; ++b) {
        m[b] = static_cast<uint8_t>(static_cast<uint32_t>(last_x) >> (8 * b));
        m[4 + b] = static_cast<uint8_t>(static_cast<uint32_t>(last_y) >> (8 * b));
    }
    m[8] = step;
    m[9] = last_turn;
    return m;
}

Memory memory_with(int32_t last_x, int32_t last_y, uint8_t step, uint8_t last_turn) {
    Memory m{};
    // Bytes 10..99 get a pattern that differs from byte to byte, so a stray write anywhere outside
    // the state bytes shows up in the whole-array comparison.
    for (size_t i = 10; i < m.size(); ++i) m[i] = static_cast<uint8_t>(0xC0 + i);
    return with_state(m, last_x, last_y, step, last_turn);
}

Memory zeroed() { return Memory{}; }

int32_t call(int32_t x, int32_t y, Memory& m, int32_t* result = nullptr) {
    const BotWall walls[1] = {{10, 20, 30, 40}};
    int32_t command = 0;
    // Every call passes the same remaining arguments and one wall, so only the position and the
    // memory differ between cases.
    const int32_t r = bot_move(x, y, 90, 10, 0, walls, &command, m.data());
    if (result != nullptr) *result = r;
    return command;
}

// Marks a case whose command is either 5 or 6; the check then needs byte 9 to hold whichever one
// came back.
constexpr int32_t RANDOM_TURN = -1;  // 5 or 6, and last_turn follows it

TEST(SamplePlugin, CommandAndStateForEachSituation) {
    const struct {
        const char* what;
        int32_t x, y;
        Memory memory;
        int32_t command;
        uint8_t step;
        uint8_t last_turn;  // when the command is not random
    } cases[] = {
        {"zeroed area, moved", 100, 200, zeroed(), 4, 1, 0},
        {"zeroed area at (0, 0): not moved", 0, 0, zeroed(), RANDOM_TURN, 1, 0},
        {"moved, step 15", 101, 200, memory_with(100, 200, 15, 5), 4, 16, 5},
        {"moved, step 16", 101, 200, memory_with(100, 200, 16, 5), RANDOM_TURN, 1, 0},
        {"moved, step 255", 101, 200, memory_with(100, 200, 255, 6), RANDOM_TURN, 1, 0},
        {"not moved, step 7", 100, 200, memory_with(100, 200, 7, 5), RANDOM_TURN, 1, 0},
        {"not moved, step 16", 100, 200, memory_with(100, 200, 16, 5), RANDOM_TURN, 1, 0},
        {"not moved, step 1, last turn 6", 100, 200, memory_with(100, 200, 1, 6), 6, 1, 6},
        {"not moved, step 1, last turn 5", 100, 200, memory_with(100, 200, 1, 5), 5, 1, 5},
        {"not moved, step 1, no turn yet", 100, 200, memory_with(100, 200, 1, 0), 0, 1, 0},
        {"moved in y only", 100, 201, memory_with(100, 200, 3, 0), 4, 4, 0},
        {"negative position", -5, -70000, memory_with(-5, -70001, 2, 0), 4, 3, 0},
    };
    // Each case works on its own copy of the memory, so no case sees state left by an earlier one.
    for (const auto& c : cases) {
        Memory m = c.memory;
        int32_t result = -1;
        const int32_t command = call(c.x, c.y, m, &result);
        EXPECT_EQ(result, 0) << c.what;
        if (c.command == RANDOM_TURN) {
            EXPECT_TRUE(command == 5 || command == 6) << c.what << ": " << command;
            EXPECT_EQ(m[9], command) << c.what;
        } else {
            EXPECT_EQ(command, c.command) << c.what;
            EXPECT_EQ(m[9], c.last_turn) << c.what;
        }
        EXPECT_EQ(m[8], c.step) << c.what;
        // The expected array is the case's starting memory with the new position and the returned
        // step and turn written in. An equal array therefore proves that the position was stored
        // and that nothing else changed.
        const Memory expected = with_state(c.memory, c.x, c.y, m[8], m[9]);
        EXPECT_EQ(m, expected) << c.what << ": position stored, bytes 10..99 untouched";
    }
}

// Traced from a zeroed area: calls 0..15 each move one pixel and count the step up to 16. Call 16
// turns and resets the step to 1, and calls 32 and 48 turn the same way.
TEST(SamplePlugin, FreeBotTurnsAtRandomEverySixteenthCall) {
    Memory m = zeroed();
    std::vector<int32_t> turns_at;
    for (int32_t i = 0; i < 64; ++i) {
        const int32_t command = call(100 + i, 200, m);
        if (command != 4) {
            EXPECT_TRUE(command == 5 || command == 6) << command;
            turns_at.push_back(i);
        }
    }
    // 16 advances after a zeroed area, then 15 between turns.
    EXPECT_EQ(turns_at, (std::vector<int32_t>{16, 32, 48}));
}

// Starting at step 7 without moving brings a random turn and step 1. Every further call that stays
// in place at step 1 repeats the stored turn, until the bot moves again.
TEST(SamplePlugin, BlockedBotKeepsTurningTheSameWay) {
    Memory m = memory_with(100, 200, 7, 0);
    const int32_t first = call(100, 200, m);
    ASSERT_TRUE(first == 5 || first == 6);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(call(100, 200, m), first) << "call " << i;
    EXPECT_EQ(call(110, 200, m), 4) << "free again";
}

// The first call moves from (0, 0) and leaves last_turn at 0. Each call after that stays in place
// at step 1 and so repeats turn 0, which is no turn at all.
TEST(SamplePlugin, BotBlockedInItsFirstTickStaysStill) {
    Memory m = zeroed();
    EXPECT_EQ(call(100, 200, m), 4);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(call(100, 200, m), 0) << "call " << i;
}

// Each try uses fresh memory that forces a random turn; the one-millisecond sleep lets later tries
// draw on other milliseconds.
TEST(SamplePlugin, TurnsBothWaysOverTime) {
    std::set<int32_t> seen;
    for (int i = 0; i < 500 && seen.size() < 2; ++i) {
        Memory m = memory_with(0, 0, 16, 0);
        seen.insert(call(1, 1, m));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen, (std::set<int32_t>{5, 6}));
}

// Both runs seed the same sequence. The equality holds only if the plug-in takes no std::rand
// values between the game's own draws.
TEST(SamplePlugin, LeavesTheGamesRandSequenceAlone) {
    std::srand(4321);
    std::vector<int> plain;
    for (int i = 0; i < 20; ++i) plain.push_back(std::rand());

    std::srand(4321);
    std::vector<int> interleaved;
    for (int i = 0; i < 20; ++i) {
        Memory m = memory_with(0, 0, 16, 0);
        call(1, 1, m);
        interleaved.push_back(std::rand());
    }
    EXPECT_EQ(interleaved, plain);
}

// A null command or a null memory pointer gives a nonzero result. The command keeps its old value
// and the memory is not written.
TEST(SamplePlugin, RefusesMissingPointers) {
    Memory m = memory_with(1, 2, 3, 4);
    int32_t command = 9;
    EXPECT_NE(bot_move(5, 5, 0, 10, -1, nullptr, nullptr, m.data()), 0);
    EXPECT_NE(bot_move(5, 5, 0, 10, -1, nullptr, &command, nullptr), 0);
    EXPECT_EQ(command, 9);
    EXPECT_EQ(m, memory_with(1, 2, 3, 4));
}

}  // namespace
