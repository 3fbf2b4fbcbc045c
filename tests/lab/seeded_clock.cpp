// A test build of the sample plug-in: its own source, with the clock it
// seeds its coin from replaced by a seeded sequence, so that fights against
// it repeat. The lab hands each round's seed over through bot_seed.
#include <cstdint>
#include <ctime>

#include "bot/bot_contract.h"

namespace {
uint64_t state = 0x853C49E6748FEA9Bull;

uint64_t next_value() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// Bound inside this library only (its version script keeps it local): the
// sample's calls of the clock land here.
extern "C" int timespec_get(struct timespec* now, int base) noexcept {
    const uint64_t v = next_value();
    now->tv_sec = static_cast<time_t>(v % 86400);
    now->tv_nsec = static_cast<long>((v >> 20) % 1000) * 1000000;
    return base;
}

extern "C" BOT_EXPORT void BOT_CALL bot_seed(uint64_t seed) { state = seed; }
