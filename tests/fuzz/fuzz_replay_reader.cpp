// The replay reader over any bytes, twice: as they come, which it reads as
// a file cut short (a recording a crash cut anywhere), and sealed with a
// matching closing hash, so that a whole file's records are tried. A file
// it accepts runs through the tick without reading or writing out of
// bounds, and runs no more ticks than the check counted; one it refuses
// says why.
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

namespace {

void read_and_run(const std::vector<uint8_t>& bytes) {
    ReplayOutcome checked;
    if (!replay_check(bytes.data(), bytes.size(), checked)) {
        if (checked.message[0] == '\0') std::abort();
        return;
    }
    const ReplayOutcome run = replay_run(bytes.data(), bytes.size(), nullptr, nullptr);
    if (run.verdict == ReplayVerdict::Unreadable || run.ticks > checked.ticks || run.cut != checked.cut) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Copies of exactly the input's size, so that a read past the end is
    // caught.
    read_and_run(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> sealed(data, data + size);
    replay_seal(sealed.data(), sealed.size());
    read_and_run(sealed);
    return 0;
}
