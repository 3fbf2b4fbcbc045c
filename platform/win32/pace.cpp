// The main loop's pace: between passes it waits for a message or for the
// display's next refresh, whichever comes first, and for a message alone
// while nothing of the game can be seen.
#include "platform/win32/display_state.h"

#include <mmsystem.h>

namespace {

// Whether anything of the game is on screen: full screen only while the
// program is the active one, a window unless it is minimised.
bool seen() {
    const HWND hwnd = win32_backend.window.hwnd;
    if (hwnd == nullptr || IsIconic(hwnd)) return false;
    return display.windowed || win32_backend.active;
}

}  // namespace

void PlatformAwaitNextPass() {
    if (!seen()) {
        // Input that is waiting returns at once, as does being seen again.
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        display.next_pass_ms = timeGetTime();
        return;
    }
    const int32_t period = static_cast<int32_t>(display.period_ms);
    uint32_t now = timeGetTime();
    int32_t ahead = static_cast<int32_t>(display.next_pass_ms - now);
    if (ahead > period) {  // a clock that went back
        display.next_pass_ms = now + display.period_ms;
        ahead = period;
    }
    if (ahead > 0) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ahead), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        now = timeGetTime();
    }
    // Passes for input leave the rhythm alone; once its moment has come the
    // next is a period on, and one that came late starts the rhythm anew
    // rather than hurrying to catch up.
    const int32_t late = static_cast<int32_t>(now - display.next_pass_ms);
    if (late >= 0) display.next_pass_ms = (late < period ? display.next_pass_ms : now) + display.period_ms;
}
