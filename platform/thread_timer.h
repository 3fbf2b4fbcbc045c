// A periodic timer on a thread of its own, shared by the back ends: the
// callback runs every period on absolute deadlines of a steady clock, so the
// rate does not drift however long each call takes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Returns the timer's id (never 0), or 0 when no timer can be started.
uint32_t ThreadTimerStart(int32_t period_ms, TimerCallback callback, uintptr_t user_data);

// Stops the timer and waits for a callback that is running to finish. Unknown
// ids are ignored. Must not be called from the callback itself.
void ThreadTimerKill(uint32_t timer_id);
