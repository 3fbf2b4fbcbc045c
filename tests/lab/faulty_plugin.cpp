// Plug-ins that break the contract, one per FAULT value, for the lab's
// tests: each behaves until its FAULT_CALL-th call and then misbehaves.
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "bot/bot_contract.h"

#define FAULT_NONE 0
#define FAULT_CRASH 1
#define FAULT_HANG 2
#define FAULT_PAST_MEMORY 3
#define FAULT_WALLS 4
#define FAULT_ODD_COMMANDS 5
#define FAULT_FAR_WRITE 6
#define FAULT_SPIN 7

namespace {
int calls = 0;
constexpr int FAULT_CALL = 5;
}  // namespace

extern "C" BOT_EXPORT int32_t BOT_CALL bot_move(int32_t, int32_t, int32_t, uint32_t, int32_t last_wall,
                                                const BotWall* walls, int32_t* command, uint8_t* memory) {
    ++calls;
    *command = BOT_ADVANCE;
    if (calls < FAULT_CALL) return 0;
#if FAULT == FAULT_CRASH
    std::raise(SIGSEGV);
#elif FAULT == FAULT_HANG
    for (;;) pause();
#elif FAULT == FAULT_SPIN
    for (;;) __asm__ volatile("");
#elif FAULT == FAULT_PAST_MEMORY
    memory[BOT_MEMORY_SIZE] = 1;  // one byte past the area
#elif FAULT == FAULT_FAR_WRITE
    // A runaway loop over a whole run of memory. Byte by byte, not memset:
    // a sanitizer's memset checks the whole range first and, depending on
    // where the area happens to lie, reports the write and takes its time
    // over it instead of faulting.
    volatile uint8_t* p = memory;
    for (int32_t i = 0; i < (1 << 16); ++i) p[i] = 0x55;
#elif FAULT == FAULT_WALLS
    if (last_wall >= 0) const_cast<BotWall*>(walls)[0].left += 1;
#elif FAULT == FAULT_ODD_COMMANDS
    *command = 0x7F00 | BOT_ADVANCE | BOT_TURN_LEFT;
#endif
    (void)last_wall;
    (void)walls;
    (void)memory;
    return 0;
}
