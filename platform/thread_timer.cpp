#include "platform/thread_timer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A few timers at most: the game runs one.
constexpr int TIMER_SLOTS = 4;

// A timer that has fallen this many periods behind (the machine was
// suspended, say) starts afresh instead of firing a burst of calls.
constexpr int MAX_PERIODS_BEHIND = 5;

struct TimerSlot {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool in_use = false;
};

TimerSlot slots[TIMER_SLOTS];
std::mutex slots_mutex;  // guards in_use and the thread objects

void run_timer(TimerSlot& slot, uint32_t id, std::chrono::milliseconds period,
               TimerCallback callback, uintptr_t user_data) {
    auto deadline = Clock::now() + period;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(slot.mutex);
            if (slot.wake.wait_until(lock, deadline, [&slot] { return slot.stop; })) return;
        }
        callback(id, 0, user_data, 0, 0);
        deadline += period;
        const auto now = Clock::now();
        if (now - deadline > MAX_PERIODS_BEHIND * period) deadline = now + period;
    }
}

}  // namespace

uint32_t ThreadTimerStart(int32_t period_ms, TimerCallback callback, uintptr_t user_data) {
    if (period_ms <= 0 || callback == nullptr) return 0;
    std::lock_guard<std::mutex> guard(slots_mutex);
    for (int i = 0; i < TIMER_SLOTS; ++i) {
        TimerSlot& slot = slots[i];
        if (slot.in_use) continue;
        slot.in_use = true;
        {
            std::lock_guard<std::mutex> lock(slot.mutex);
            slot.stop = false;
        }
        const auto id = static_cast<uint32_t>(i + 1);
        slot.thread = std::thread(run_timer, std::ref(slot), id, std::chrono::milliseconds(period_ms),
                                  callback, user_data);
        return id;
    }
    return 0;
}

void ThreadTimerKill(uint32_t timer_id) {
    if (timer_id == 0 || timer_id > TIMER_SLOTS) return;
    std::thread finished;
    {
        std::lock_guard<std::mutex> guard(slots_mutex);
        TimerSlot& slot = slots[timer_id - 1];
        if (!slot.in_use) return;
        {
            std::lock_guard<std::mutex> lock(slot.mutex);
            slot.stop = true;
        }
        slot.wake.notify_all();
        finished = std::move(slot.thread);
        slot.in_use = false;
    }
    // Joined outside the slots' lock: a callback that is running finishes first.
    if (finished.joinable()) finished.join();
}
