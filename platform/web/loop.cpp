// The main loop in the browser: driven by the display's frames, the tick by
// the browser's timer, both on the page's one thread.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/backend.h"
#include "platform/web/web.h"

namespace {

MainLoopPassFunction loop_pass = nullptr;
GameEndFunction loop_end = nullptr;
bool loop_running = false;

EM_JS(void, tell_page_ended, (int exit_code), {
    if (Module.onGameEnded) Module.onGameEnded(exit_code);
});

void stop_loop() {
    if (loop_running) emscripten_cancel_main_loop();
    loop_running = false;
}

// One display frame: every waiting message gets its pass, the frame after
// the last one is the one shown; a frame with no input still gets one pass
// (the picture moves with the ticks).
void display_frame() {
    int32_t exit_code = 0;
    // Bounded all the same, should the game keep posting to itself.
    int passes_left = MESSAGE_QUEUE_CAPACITY + 1;
    do {
        if (loop_pass(&exit_code)) {
            stop_loop();
            if (web_backend.pointer_captured) PlatformCapturePointer(false);
            loop_end(exit_code);
            StopListeningToThePage();
            WebTellPageGameEnded(exit_code);
            return;
        }
    } while ((web_backend.queue.count > 0 || web_backend.queue.quit_posted) && --passes_left > 0);
}

}  // namespace

void WebRunPerDisplayFrame(MainLoopPassFunction pass, GameEndFunction end) {
    loop_pass = pass;
    loop_end = end;
    loop_running = true;
    // Without simulating an infinite loop this returns at once; main then
    // returns and the page goes on calling display_frame.
    emscripten_set_main_loop(display_frame, 0, EM_FALSE);
    display_frame();
}

void WebTellPageGameEnded(int32_t exit_code) { tell_page_ended(exit_code); }

// The page's handles on the game, called from its script.
extern "C" {

// The page leaves this game for a new one (another plug-in or level): it
// stops hearing, drawing and ticking. Its memory goes with the page's
// reference to it.
EMSCRIPTEN_KEEPALIVE void arena_leave() {
    stop_loop();
    KillEveryTimer();
    StopListeningToThePage();
    emscripten_exit_pointerlock();
}

EMSCRIPTEN_KEEPALIVE uint32_t arena_ticks_run() { return TicksRun(); }

EMSCRIPTEN_KEEPALIVE uint32_t arena_frames_shown() { return web_backend.frames_shown; }

}  // extern "C"
