// The GNU C library's rand() and srand(), for a back end whose C library
// draws another sequence: the menu's field of dots comes from rand(), and
// the same seed must give the same field on every Linux-like back end.
#pragma once

#include <cstdint>

// srand(seed) as the GNU C library seeds its generator (0 taken as 1).
void GnuSeedRandom(uint32_t seed);

// rand() as the GNU C library draws it: 0 to 2^31 - 1. Unseeded, as after
// GnuSeedRandom(1).
int32_t GnuRandom();
