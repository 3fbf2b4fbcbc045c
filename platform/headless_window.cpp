// The headless back end's window and message queue.
#include <cstdio>

#include "platform/headless.h"
#include "platform/headless_internal.h"
#include "platform/message_queue.h"

// The one window. The handle given out is its address, so every call checks a handle against
// &the_window and its alive flag.
struct PlatformWindow {
    bool alive = false;
    WindowProcedure procedure = nullptr;
    char class_name[64] = {};
    char title[128] = {};
    HeadlessWindowPlacement placement = {};
};

namespace {

// The window's name fields are fixed arrays, so snprintf cuts a longer class name to 63 characters
// and a longer title to 127.
PlatformWindow the_window;

// The shared fixed ring: posting never allocates, moves are coalesced.
MessageQueue queue;

HeadlessPeekHook peek_hook = nullptr;
void* peek_context = nullptr;
HeadlessDispatchHook dispatch_hook = nullptr;
void* dispatch_context = nullptr;

// WM_DESTROY reaches the procedure while the window is still alive. Any message it posts is then
// dropped along with the others waiting for the window.
void destroy_window() {
    if (!the_window.alive) return;
    the_window.procedure(&the_window, WM_DESTROY, 0, 0);
    the_window.alive = false;
    QueueForgetWindow(queue, &the_window);
}

// HeadlessWindow() is null when no window is alive, so PlatformPostMessage refuses the input.
bool post_input(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return PlatformPostMessage(HeadlessWindow(), message, wparam, lparam);
}

}  // namespace

void headless_reset_window() {
    the_window = PlatformWindow{};
    // No WM_DESTROY is sent here, unlike destroy_window; the procedure is simply forgotten.
    queue = MessageQueue{};
    peek_hook = nullptr;
    peek_context = nullptr;
    dispatch_hook = nullptr;
    dispatch_context = nullptr;
}

void HeadlessSetDispatchHook(HeadlessDispatchHook hook, void* context) {
    dispatch_hook = hook;
    dispatch_context = context;
}

void HeadlessSetPeekHook(HeadlessPeekHook hook, void* context) {
    peek_hook = hook;
    peek_context = context;
}

WindowHandle PlatformCreateWindow(const char* class_name, const char* title, int32_t x, int32_t y,
                                  int32_t width, int32_t height, WindowProcedure procedure) {
    if (procedure == nullptr || width <= 0 || height <= 0 || the_window.alive ||
        headless_failing(HEADLESS_FAIL_CREATE_WINDOW)) {
        return nullptr;
    }
    // The record is cleared first, so a previous window's class, title or placement never lingers.
    the_window = PlatformWindow{};
    the_window.alive = true;
    the_window.procedure = procedure;
    the_window.placement = HeadlessWindowPlacement{x, y, width, height};
    std::snprintf(the_window.class_name, sizeof the_window.class_name, "%s", class_name != nullptr ? class_name : "");
    std::snprintf(the_window.title, sizeof the_window.title, "%s", title != nullptr ? title : "");
    // A -1 answer runs the full destroy path, so the procedure still receives WM_DESTROY after
    // WM_CREATE.
    if (procedure(&the_window, WM_CREATE, 0, 0) == -1) {
        destroy_window();
        return nullptr;
    }
    return &the_window;
}

bool PlatformPeekMessage(Message* out) {
    if (out == nullptr) return false;
    // The hook runs before the pop, so input it injects can be taken by this same call.
    if (peek_hook != nullptr) peek_hook(peek_context);
    return QueuePop(queue, out);
}

bool PlatformPostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (window != &the_window || !the_window.alive) return false;
    // Fails when the queue is full; QueuePush may fold a newer mouse move into the waiting one.
    return QueuePush(queue, Message{window, message, wparam, lparam});
}

void PlatformPostQuitMessage(int32_t exit_code) {
    QueuePostQuit(queue, exit_code);
}

intptr_t PlatformDispatchMessage(const Message& message) {
    // Messages for a destroyed window are dropped with result 0, and neither the hook nor the
    // procedure sees them.
    if (message.window != &the_window || !the_window.alive) return 0;
    if (dispatch_hook != nullptr) dispatch_hook(message, dispatch_context);
    return the_window.procedure(message.window, message.message, message.wparam, message.lparam);
}

intptr_t PlatformDefaultProcedure(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
    // Only WM_CLOSE has a default action; every other message, and any other window, just returns
    // 0.
    if (message == WM_CLOSE && window == &the_window) destroy_window();
    return 0;
}

WindowHandle HeadlessWindow() { return the_window.alive ? &the_window : nullptr; }
// These names outlive the window until the next creation or reset.
const char* HeadlessWindowClass() { return the_window.class_name; }
const char* HeadlessWindowTitle() { return the_window.title; }
HeadlessWindowPlacement HeadlessWindowArea() { return the_window.placement; }

bool HeadlessKeyDown(uint32_t virtual_key) { return post_input(WM_KEYDOWN, virtual_key, 0); }
bool HeadlessKeyUp(uint32_t virtual_key) { return post_input(WM_KEYUP, virtual_key, 0); }

bool HeadlessMouseMove(int32_t x, int32_t y) {
    return post_input(WM_MOUSEMOVE, 0, PackMousePosition(x, y));
}
bool HeadlessLeftButtonDown(int32_t x, int32_t y) {
    return post_input(WM_LBUTTONDOWN, 0, PackMousePosition(x, y));
}
bool HeadlessLeftButtonUp(int32_t x, int32_t y) {
    return post_input(WM_LBUTTONUP, 0, PackMousePosition(x, y));
}
bool HeadlessWheel(int32_t distance, int32_t x, int32_t y) {
    return post_input(WM_MOUSEWHEEL, PackWheelDistance(distance), PackMousePosition(x, y));
}

int HeadlessWaitingMessages() { return queue.count; }

bool HeadlessDispatchWaiting(int32_t* quit_code) {
    Message message{};
    // The loop runs until the queue is empty, so messages posted while dispatching are taken in
    // the same call.
    while (PlatformPeekMessage(&message)) {
        if (message.message == WM_QUIT) {
            // WM_QUIT carries its exit code in wparam, and the loop returns without dispatching
            // it.
            if (quit_code != nullptr) *quit_code = static_cast<int32_t>(message.wparam);
            return true;
        }
        PlatformDispatchMessage(message);
    }
    return false;
}
