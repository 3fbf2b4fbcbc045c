// Where the browser's C library differs from the Linux one in what the game
// or a plug-in relies on.
#include <ctime>

#include "platform/gnu_random.h"

extern "C" {

// The menu's field of dots is drawn with rand(): the browser's C library
// would draw another field than the native game for the same clock, so the
// page uses the Linux one's generator.
void srand(unsigned seed) { GnuSeedRandom(seed); }
int rand() { return GnuRandom(); }

// A side module links no C library: a plug-in calls the game's, and the
// sample plug-in reads the clock with C11's timespec_get, which the
// browser's C library was built without.
int timespec_get(struct timespec* now, int base) {
    if (now == nullptr || base != TIME_UTC) return 0;
    return clock_gettime(CLOCK_REALTIME, now) == 0 ? base : 0;
}

}  // extern "C"
