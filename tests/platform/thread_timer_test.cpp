#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/thread_timer.h"

namespace {

std::atomic<int> calls{0};
std::atomic<bool> in_callback{false};
std::atomic<uintptr_t> seen_user{0};

void count_call(uintptr_t, uintptr_t, uintptr_t user, uintptr_t, uintptr_t) {
    seen_user = user;
    calls.fetch_add(1);
}

// A callback that takes a fifth of the game's period, as a busy tick might.
void busy_call(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    calls.fetch_add(1);
}

// Waits until done() holds or a few seconds pass; false on time out, so that
// a timer that never fires fails the test instead of hanging it.
template <typename Done>
bool wait_for(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void slow_call(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
    in_callback = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    calls.fetch_add(1);
    in_callback = false;
}

TEST(ThreadTimer, CallsBackUntilKilled) {
    calls = 0;
    const uint32_t id = ThreadTimerStart(5, count_call, 42);
    ASSERT_NE(id, 0u);
    const bool fired = wait_for([] { return calls.load() >= 3; });
    ThreadTimerKill(id);
    ASSERT_TRUE(fired) << "the timer did not fire three times in 5 s";
    const int after_kill = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(calls.load(), after_kill);
    EXPECT_EQ(seen_user.load(), 42u);
}

TEST(ThreadTimer, KillWaitsForARunningCallback) {
    calls = 0;
    const uint32_t id = ThreadTimerStart(1, slow_call, 0);
    ASSERT_NE(id, 0u);
    const bool entered = wait_for([] { return in_callback.load(); });
    ThreadTimerKill(id);
    ASSERT_TRUE(entered) << "the timer did not call back in 5 s";
    EXPECT_FALSE(in_callback.load());
    EXPECT_GE(calls.load(), 1);
}

// Deadlines are absolute: the time a callback takes does not push the next
// one back, so over a few seconds the count of calls follows the clock. A
// timer that waited a period after each call would fall 10 ms behind per
// call here, some 10 calls over the run.
TEST(ThreadTimer, KeepsToTheClockWithoutDrift) {
    using Clock = std::chrono::steady_clock;
    constexpr int PERIOD_MS = 50;
    calls = 0;
    const auto start = Clock::now();
    const uint32_t id = ThreadTimerStart(PERIOD_MS, busy_call, 0);
    ASSERT_NE(id, 0u);
    std::this_thread::sleep_until(start + std::chrono::milliseconds(3025));
    const int counted = calls.load();
    const auto elapsed = Clock::now() - start;
    ThreadTimerKill(id);
    const auto due = static_cast<int>(elapsed / std::chrono::milliseconds(PERIOD_MS));
    // A call may be running as the count is read, and a loaded machine may
    // wake the timer a little late; neither adds up over the run.
    EXPECT_GE(counted, due - 3) << "due " << due;
    EXPECT_LE(counted, due) << "due " << due;
}

TEST(ThreadTimer, RefusesNonsenseAndIgnoresUnknownIds) {
    EXPECT_EQ(ThreadTimerStart(0, count_call, 0), 0u);
    EXPECT_EQ(ThreadTimerStart(10, nullptr, 0), 0u);
    ThreadTimerKill(0);
    ThreadTimerKill(999);
    const uint32_t id = ThreadTimerStart(50, count_call, 0);
    ThreadTimerKill(id);
    ThreadTimerKill(id);  // a second kill is harmless
}

}  // namespace
