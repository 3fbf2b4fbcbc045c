// The millisecond clock and the periodic timer, which runs on a thread of
// its own rather than through SDL.
#include <chrono>

#include "platform/platform.h"
#include "platform/thread_timer.h"

// Milliseconds of the steady clock, which counts from the machine's start:
// unlike a count from the program's start it differs from run to run, so it
// serves as a random seed as well.
uint32_t PlatformTickCount() {
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

uint32_t PlatformStartTimer(int32_t period_ms, int32_t, TimerCallback callback, uintptr_t user_data) {
    return ThreadTimerStart(period_ms, callback, user_data);
}

void PlatformKillTimer(uint32_t timer_id) { ThreadTimerKill(timer_id); }
