// The replay reader over any bytes, sealed with a matching closing hash so
// that the records themselves are tried: a file it accepts runs through the
// tick without reading or writing out of bounds, and one it refuses says
// why.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bot/bot_contract.h"
#include "sim/replay.h"
#include "sim/world.h"

extern "C" int32_t BOT_CALL bot_move(int32_t, int32_t, int32_t, uint32_t, int32_t, const BotWall*, int32_t* command,
                                     uint8_t*) {
    replay_next_command(*command);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    replay_seal(bytes.data(), bytes.size());
    ReplayOutcome checked;
    if (!replay_check(bytes.data(), bytes.size(), checked)) {
        if (checked.message[0] == '\0') std::abort();
        return 0;
    }
    const ReplayOutcome run = replay_run(bytes.data(), bytes.size(), nullptr, nullptr);
    if (run.verdict == ReplayVerdict::Unreadable || run.ticks > checked.ticks) std::abort();
    return 0;
}
