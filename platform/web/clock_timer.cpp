// The millisecond clock and the tick's timer, both from the browser: the
// timer's calls come on the page's one thread between display frames.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include "platform/web/web.h"

namespace {

// A timer that has fallen this many periods behind (the page was in a
// background tab, which browsers slow down) starts afresh instead of firing
// a burst of calls.
constexpr int MAX_PERIODS_BEHIND = 5;

// A few timers at most: the game runs one.
constexpr int TIMER_SLOTS = 4;

struct WebTimer {
    bool in_use;
    long pending;  // the browser's timeout, 0 when none is set
    double deadline_ms;
    double period_ms;
    TimerCallback callback;
    uintptr_t user_data;
};

WebTimer timers[TIMER_SLOTS];
uint32_t ticks_run = 0;

// The clock's offset from the browser's, fixed at its first reading.
bool clock_started = false;
double clock_offset_ms = 0;

// A clock start the page asked for (a test fixes the menu's random field
// with it), or a negative number.
EM_JS(double, asked_clock_start, (), {
    var start = Module["clockStart"];
    return typeof start == "number" && start >= 0 ? start : -1;
});

void set_next_call(WebTimer& timer);

void fire(void* data) {
    WebTimer& timer = *static_cast<WebTimer*>(data);
    timer.pending = 0;
    if (!timer.in_use) return;
    const auto id = static_cast<uint32_t>(&timer - timers + 1);
    timer.callback(id, 0, timer.user_data, 0, 0);
    ++ticks_run;
    if (!timer.in_use) return;  // killed by its own call
    timer.deadline_ms += timer.period_ms;
    const double now = emscripten_get_now();
    if (now - timer.deadline_ms > MAX_PERIODS_BEHIND * timer.period_ms) timer.deadline_ms = now + timer.period_ms;
    set_next_call(timer);
}

// On absolute deadlines: a call that came late makes the next one sooner,
// so the rate does not drift.
void set_next_call(WebTimer& timer) {
    const double wait = timer.deadline_ms - emscripten_get_now();
    timer.pending = emscripten_set_timeout(fire, wait > 0 ? wait : 0, &timer);
}

}  // namespace

uint32_t PlatformTickCount() {
    const double now = emscripten_get_now();
    if (!clock_started) {
        clock_started = true;
        const double start = asked_clock_start();
        // Otherwise the clock counts from the page's start, which differs
        // from one visit to the next as a seed should.
        if (start >= 0) clock_offset_ms = start - now;
    }
    return static_cast<uint32_t>(static_cast<uint64_t>(now + clock_offset_ms));
}

uint32_t PlatformStartTimer(int32_t period_ms, int32_t, TimerCallback callback, uintptr_t user_data) {
    if (period_ms <= 0 || callback == nullptr) return 0;
    for (int i = 0; i < TIMER_SLOTS; ++i) {
        WebTimer& timer = timers[i];
        if (timer.in_use) continue;
        timer = WebTimer{true, 0, emscripten_get_now() + period_ms, static_cast<double>(period_ms), callback, user_data};
        set_next_call(timer);
        return static_cast<uint32_t>(i + 1);
    }
    return 0;
}

// The callback never runs while another call runs: nothing to wait for.
void PlatformKillTimer(uint32_t timer_id) {
    if (timer_id == 0 || timer_id > TIMER_SLOTS) return;
    WebTimer& timer = timers[timer_id - 1];
    if (timer.pending != 0) emscripten_clear_timeout(timer.pending);
    timer = WebTimer{};
}

void KillEveryTimer() {
    for (uint32_t id = 1; id <= TIMER_SLOTS; ++id) PlatformKillTimer(id);
}

uint32_t TicksRun() { return ticks_run; }
