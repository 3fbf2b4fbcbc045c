// The sample plug-in's coin. It has a generator of its own: the game's rand
// sequence drives the menu animation and must not be disturbed by the bots.
// The coin is seeded afresh on every call from the UTC time of day in
// milliseconds, so the plug-in keeps no state between calls.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace rovbot {

constexpr int64_t SECONDS_PER_DAY = 86400;

// Milliseconds since midnight UTC, 0..86,399,999 (0 if the clock fails).
inline uint32_t utc_millisecond_of_day() {
#ifdef _WIN32
    // The Windows C++ library has no timespec_get; its system clock counts
    // from the Unix epoch, which began at a midnight UTC.
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
    constexpr int64_t MS_PER_DAY = SECONDS_PER_DAY * 1000;
    return static_cast<uint32_t>(((ms % MS_PER_DAY) + MS_PER_DAY) % MS_PER_DAY);
#else
    std::timespec now{};
    if (std::timespec_get(&now, TIME_UTC) != TIME_UTC) return 0;
    const int64_t seconds = ((now.tv_sec % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY;
    return static_cast<uint32_t>(seconds * 1000 + now.tv_nsec / 1000000);
#endif
}

// splitmix64: every output bit depends on every seed bit, so neighbouring
// milliseconds give unrelated draws.
class WanderRandom {
public:
    explicit WanderRandom(uint32_t seed) : state_(seed) {}

    uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0 or 1 with equal probability.
    int32_t coin() { return static_cast<int32_t>(next() >> 63); }

private:
    uint64_t state_;
};

}  // namespace rovbot
