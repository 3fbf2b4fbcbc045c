// The one window, which is the page's canvas: created with the game,
// destroyed by the default procedure's handling of WM_CLOSE; its message
// queue and dispatch.
#include "platform/web/backend.h"

// Keeps the back end's shared state and the single window's life: creation records the frame size,
// starts listening to the page and sends WM_CREATE. Messages posted by the game or by the page's
// events share one queue, which peek pops and dispatch hands to the window's procedure. WM_CLOSE
// through the default procedure ends the window.
WebBackend web_backend;

namespace {

void destroy_window() {
    PlatformWindow& window = web_backend.window;
    if (!window.alive) return;
    if (web_backend.pointer_captured) PlatformCapturePointer(false);
    window.procedure(&window, WM_DESTROY, 0, 0);
    // Once the window is not alive, posting to it and dispatching for it are refused.
    window.alive = false;
    QueueForgetWindow(web_backend.queue, &window);
}

}  // namespace

WindowHandle PlatformCreateWindow(const char*, const char*, int32_t, int32_t, int32_t width, int32_t height,
                                  WindowProcedure procedure) {
    PlatformWindow& window = web_backend.window;
    // There is only one window: a second create while the first is alive returns null.
    if (procedure == nullptr || width <= 0 || height <= 0 || window.alive) return nullptr;
    web_backend.frame_width = width;
    web_backend.frame_height = height;
    ListenToThePage();
    FitCanvasToPage();
    window.procedure = procedure;
    window.alive = true;
    // A procedure that answers -1 to WM_CREATE refuses the window: it gets WM_DESTROY, and
    // creation fails.
    if (procedure(&window, WM_CREATE, 0, 0) == -1) {
        destroy_window();
        return nullptr;
    }
    return &window;
}

bool PlatformPeekMessage(Message* out) {
    if (out == nullptr) return false;
    // Input is queued by the page's event callbacks as it comes.
    return QueuePop(web_backend.queue, out);
}

bool PlatformPostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (window != &web_backend.window || !web_backend.window.alive) return false;
    return QueuePush(web_backend.queue, Message{window, message, wparam, lparam});
}

void PlatformPostQuitMessage(int32_t exit_code) { QueuePostQuit(web_backend.queue, exit_code); }

intptr_t PlatformDispatchMessage(const Message& message) {
    PlatformWindow& window = web_backend.window;
    if (message.window != &window || !window.alive) return 0;
    return window.procedure(message.window, message.message, message.wparam, message.lparam);
}

intptr_t PlatformDefaultProcedure(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
    // Every other message is ignored and answers 0.
    if (message == WM_CLOSE && window == &web_backend.window) destroy_window();
    return 0;
}
