// What a plug-in may call that Emscripten's C library leaves out. A side
// module links no C library: it calls the game's, and the sample plug-in
// reads the clock with C11's timespec_get, which the browser's C library
// was built without.
#include <ctime>

extern "C" int timespec_get(struct timespec* now, int base) {
    if (now == nullptr || base != TIME_UTC) return 0;
    return clock_gettime(CLOCK_REALTIME, now) == 0 ? base : 0;
}
