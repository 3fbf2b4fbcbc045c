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
    while (calls.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ThreadTimerKill(id);
    const int after_kill = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(calls.load(), after_kill);
    EXPECT_EQ(seen_user.load(), 42u);
}

TEST(ThreadTimer, KillWaitsForARunningCallback) {
    calls = 0;
    const uint32_t id = ThreadTimerStart(1, slow_call, 0);
    ASSERT_NE(id, 0u);
    while (!in_callback.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ThreadTimerKill(id);
    EXPECT_FALSE(in_callback.load());
    EXPECT_GE(calls.load(), 1);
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
