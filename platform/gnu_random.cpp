#include "platform/gnu_random.h"

namespace {

// An additive feedback generator of degree 31, taps 3 apart: each draw
// adds the value three places back into the current one.
constexpr int DEGREE = 31;
constexpr int SEPARATION = 3;

struct GnuState {
    int32_t table[DEGREE];
    int front;  // the value that is added to
    int rear;   // the value that is added
    bool seeded;
};

GnuState state;

int32_t draw() {
    const uint32_t value = static_cast<uint32_t>(state.table[state.front]) + static_cast<uint32_t>(state.table[state.rear]);
    state.table[state.front] = static_cast<int32_t>(value);
    state.front = (state.front + 1) % DEGREE;
    state.rear = (state.rear + 1) % DEGREE;
    return static_cast<int32_t>(value >> 1);
}

}  // namespace

void GnuSeedRandom(uint32_t seed) {
    if (seed == 0) seed = 1;
    // The table is filled by the minimal standard generator (16807 times
    // the last value, modulo 2^31 - 1, in Schrage's steps), from the seed
    // taken as a signed 32-bit number.
    int32_t word = static_cast<int32_t>(seed);
    state.table[0] = word;
    for (int i = 1; i < DEGREE; ++i) {
        const int64_t high = word / 127773;
        const int64_t low = word % 127773;
        int64_t next = 16807 * low - 2836 * high;
        if (next < 0) next += 2147483647;
        word = static_cast<int32_t>(next);
        state.table[i] = word;
    }
    state.front = SEPARATION;
    state.rear = 0;
    state.seeded = true;
    // The first ten rounds of the table are thrown away.
    for (int i = 0; i < 10 * DEGREE; ++i) draw();
}

int32_t GnuRandom() {
    if (!state.seeded) GnuSeedRandom(1);
    return draw();
}
