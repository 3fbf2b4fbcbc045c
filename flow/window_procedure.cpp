#include "flow/window_procedure.h"

#include <mutex>

#include "flow/message_handlers.h"
#include "shell/globals.h"
#include "sim/world.h"

intptr_t GameWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // Recursive: closing destroys the window, whose WM_DESTROY comes back in.
    const std::lock_guard<std::recursive_mutex> lock(world_mutex);
    switch (message) {
        case WM_CREATE:
            on_create(window);
            return 0;
        case WM_DESTROY:
            PlatformPostQuitMessage(exit_status);
            return 0;
        case WM_PAINT:
            return 0;  // frames are drawn by the main loop
        case WM_MOUSEMOVE:
            on_mouse_move(MouseX(lparam), MouseY(lparam));
            break;
        case WM_LBUTTONDOWN:
            on_left_button_down(window, MouseX(lparam), MouseY(lparam));
            break;
        case WM_LBUTTONUP:
            on_left_button_up();
            break;
        case WM_MOUSEWHEEL:
            on_mouse_wheel(WheelDistance(wparam));
            break;
        case WM_KEYDOWN:
            on_key_down(window, static_cast<uint32_t>(wparam));
            break;
        case WM_KEYUP:
            on_key_up(static_cast<uint32_t>(wparam));
            break;
        default:
            break;
    }
    // Input, once handled, and everything else goes on to the window's
    // default handling (WM_CLOSE destroys the window there).
    return PlatformDefaultProcedure(window, message, wparam, lparam);
}
