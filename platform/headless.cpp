// The headless back end: failures on demand, the timer, the clock, message
// boxes, and forgetting everything at once.
#include "platform/headless.h"

#include <cstdio>

#include "platform/headless_internal.h"
#include "platform/thread_timer.h"

namespace {

// A set of HeadlessFailure bits. headless_failing tests one bit against it, so several calls can
// be made to fail at once, and HeadlessSetFailures replaces the whole set.
uint32_t failures = 0;
// This clock moves only when HeadlessSetTickCount sets it or a paced display shows a frame. It
// wraps as an unsigned 32-bit count.
uint32_t tick_count = 0;

int message_box_count = 0;
// Fixed buffers: snprintf cuts a longer text to 4,199 characters and a longer caption to 199,
// always ending with '\0'.
char message_box_text[4200];
char message_box_caption[200];

// The one timer: by hand, or a real one on its own thread.
constexpr uint32_t HAND_TIMER_ID = 1;

// use_real is the choice for timers started later, and real records how the running timer was
// started. Switching modes while a timer runs therefore does not change how that timer is killed
// or fired.
struct Timer {
    bool use_real = false;
    bool running = false;
    bool real = false;
    uint32_t id = 0;
    int32_t period_ms = 0;
    int32_t resolution_ms = 0;
    TimerCallback callback = nullptr;
    uintptr_t user_data = 0;
} timer;

}  // namespace

bool headless_failing(uint32_t failure) { return (failures & failure) != 0; }

void HeadlessSetFailures(uint32_t which) { failures = which; }

void HeadlessReset() {
    // The timer is killed while its id and kind are still known, so a real timer's thread is
    // stopped before the state is wiped.
    if (timer.running) PlatformKillTimer(timer.id);
    // This also returns use_real to false, so the next timer is hand-driven again.
    timer = Timer{};
    headless_reset_window();
    headless_reset_display();
    failures = 0;
    tick_count = 0;
    message_box_count = 0;
    message_box_text[0] = '\0';
    message_box_caption[0] = '\0';
}

// ---- Timer -----------------------------------------------------------------

uint32_t PlatformStartTimer(int32_t period_ms, int32_t resolution_ms, TimerCallback callback, uintptr_t user_data) {
    // Only one timer runs at a time. 0 is the failure value, since a started timer's id is never
    // 0.
    if (timer.running || callback == nullptr || period_ms <= 0 || headless_failing(HEADLESS_FAIL_START_TIMER)) {
        return 0;
    }
    uint32_t id = HAND_TIMER_ID;
    if (timer.use_real) {
        id = ThreadTimerStart(period_ms, callback, user_data);
        // When the thread timer cannot start, nothing is recorded and the timer stays stopped.
        if (id == 0) return 0;
    }
    timer.running = true;
    timer.real = timer.use_real;
    timer.id = id;
    timer.period_ms = period_ms;
    timer.resolution_ms = resolution_ms;
    timer.callback = callback;
    timer.user_data = user_data;
    return id;
}

void PlatformKillTimer(uint32_t timer_id) {
    // Any id other than the running timer's is ignored, so a second kill of the same timer does
    // nothing.
    if (!timer.running || timer_id != timer.id) return;
    if (timer.real) ThreadTimerKill(timer_id);
    timer.running = false;
}

void HeadlessUseRealTimer(bool real) { timer.use_real = real; }

bool HeadlessFireTimer() {
    if (!timer.running || timer.real) return false;
    // Only the id and user_data are passed on; the other three arguments are always 0.
    timer.callback(timer.id, 0, timer.user_data, 0, 0);
    return true;
}

bool HeadlessTimerRunning() { return timer.running; }
int32_t HeadlessTimerPeriod() { return timer.period_ms; }
int32_t HeadlessTimerResolution() { return timer.resolution_ms; }

// ---- Odds and ends ---------------------------------------------------------

uint32_t PlatformTickCount() { return tick_count; }
void HeadlessSetTickCount(uint32_t milliseconds) { tick_count = milliseconds; }
void headless_advance_clock(uint32_t milliseconds) { tick_count += milliseconds; }

void PlatformMessageBox(const char* text, const char* caption) {
    ++message_box_count;
    // A null text or caption is kept as an empty string.
    std::snprintf(message_box_text, sizeof message_box_text, "%s", text != nullptr ? text : "");
    std::snprintf(message_box_caption, sizeof message_box_caption, "%s", caption != nullptr ? caption : "");
}

int HeadlessMessageBoxCount() { return message_box_count; }
const char* HeadlessLastMessageBoxText() { return message_box_text; }
const char* HeadlessLastMessageBoxCaption() { return message_box_caption; }

bool PlatformBotPluginBound(char* file, size_t capacity) {
    if (file != nullptr && capacity > 0) std::snprintf(file, capacity, "%s", HEADLESS_PLUGIN_FILE);
    // The file name is written even when the entry is made to fail, so callers can still name the
    // plug-in in an error.
    return !headless_failing(HEADLESS_FAIL_PLUGIN_ENTRY);
}
