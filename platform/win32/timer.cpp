// The tick's timer through the multimedia timer (WINMM), and the clock.
#include "platform/win32/backend.h"

#include <mmsystem.h>

#include <mutex>

namespace {

// The game's callback and its value, handed to the trampoline below, whose
// lock lets a kill wait for a call that is running.
struct TimerSlot {
    std::mutex running;
    bool active = false;
    UINT id = 0;
    TimerCallback callback = nullptr;
    uintptr_t user_data = 0;
};

constexpr int TIMER_SLOTS = 4;
TimerSlot slots[TIMER_SLOTS];
std::mutex slots_mutex;  // guards choosing and freeing slots

// Called on the multimedia timer's thread, with its calling convention and
// a stack the system may have aligned to 4 bytes only.
__attribute__((force_align_arg_pointer)) void CALLBACK timer_trampoline(UINT id, UINT message,
                                                                        DWORD_PTR user,
                                                                        DWORD_PTR reserved1,
                                                                        DWORD_PTR reserved2) {
    TimerSlot& slot = *reinterpret_cast<TimerSlot*>(user);
    const std::lock_guard<std::mutex> lock(slot.running);
    if (!slot.active) return;
    slot.callback(id, message, slot.user_data, reserved1, reserved2);
}

}  // namespace

uint32_t PlatformStartTimer(int32_t period_ms, int32_t resolution_ms, TimerCallback callback,
                            uintptr_t user_data) {
    if (callback == nullptr || period_ms <= 0 || resolution_ms < 0) return 0;
    const std::lock_guard<std::mutex> choosing(slots_mutex);
    for (TimerSlot& slot : slots) {
        if (slot.id != 0) continue;
        {
            const std::lock_guard<std::mutex> lock(slot.running);
            slot.callback = callback;
            slot.user_data = user_data;
            slot.active = true;
        }
        const MMRESULT id = timeSetEvent(static_cast<UINT>(period_ms), static_cast<UINT>(resolution_ms),
                                         timer_trampoline, reinterpret_cast<DWORD_PTR>(&slot), TIME_PERIODIC);
        if (id == 0) {
            const std::lock_guard<std::mutex> lock(slot.running);
            slot.active = false;
            return 0;
        }
        slot.id = id;
        return id;
    }
    return 0;
}

void PlatformKillTimer(uint32_t timer_id) {
    if (timer_id == 0) return;
    const std::lock_guard<std::mutex> choosing(slots_mutex);
    for (TimerSlot& slot : slots) {
        if (slot.id != timer_id) continue;
        timeKillEvent(slot.id);
        // A call that is running finishes first; one the timer's thread
        // takes up after this finds the slot inactive.
        const std::lock_guard<std::mutex> lock(slot.running);
        slot.active = false;
        slot.id = 0;
        return;
    }
}

uint32_t PlatformTickCount() { return GetTickCount(); }
