// The one window: its class, its creation, the message queue and dispatch,
// all through USER32. The system calls window_proc for every message of the
// window; it hands each to the game's procedure.
#include "platform/win32/backend.h"

Win32Backend win32_backend;

namespace {

constexpr UINT CLASS_STYLE = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;  // 0x2B

// The user switched to another program or back. Keys held at the switch
// are let go: their releases go to the other program, and a key left down
// would walk the player on by itself.
void switch_activation(HWND hwnd, bool active) {
    win32_backend.active = active;
    DisplayActivated(active);
    MouseActivated(active);
    if (active) return;
    for (WPARAM key = 0; key < 256; ++key) {
        if (!win32_backend.held_keys[key]) continue;
        win32_backend.held_keys[key] = false;
        PostMessageA(hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }
}

// Mouse positions as the game's frame has them: from the window's inside
// (the wheel's come in screen coordinates), divided by the window's scale.
LPARAM in_frame_pixels(HWND hwnd, LPARAM lparam, bool screen) {
    if (!DisplayWindowed()) return lparam;
    POINT point = {static_cast<int16_t>(lparam & 0xFFFF), MouseY(lparam)};
    if (screen) ScreenToClient(hwnd, &point);
    const int32_t scale = DisplayScale();
    return PackMousePosition(point.x / scale, point.y / scale);
}

// Entered from the system, whose stack may be aligned to 4 bytes only.
__attribute__((force_align_arg_pointer)) LRESULT CALLBACK window_proc(HWND hwnd, UINT message,
                                                                      WPARAM wparam, LPARAM lparam) {
    PlatformWindow& window = win32_backend.window;
    if (window.procedure == nullptr) return DefWindowProcA(hwnd, message, wparam, lparam);
    // The first messages come before CreateWindowExA returns the handle.
    if (window.hwnd == nullptr) {
        window.hwnd = hwnd;
        window.alive = true;
    }
    if (hwnd != window.hwnd) return DefWindowProcA(hwnd, message, wparam, lparam);
    switch (message) {
        case WM_ACTIVATEAPP: switch_activation(hwnd, wparam != 0); break;
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (wparam < 256) win32_backend.held_keys[wparam] = message == WM_KEYDOWN;
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: lparam = in_frame_pixels(hwnd, lparam, false); break;
        case WM_MOUSEWHEEL: lparam = in_frame_pixels(hwnd, lparam, true); break;
        default: break;
    }
    if (message == WM_PAINT) {
        // Frames are drawn by the main loop; the window only needs its
        // region validated, or the system keeps asking.
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
    }
    const LRESULT result = window.procedure(&window, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        window.alive = false;
        window.hwnd = nullptr;
    }
    return result;
}

// The game's own icon, resource 1 of the program, at the size asked for;
// the system's standard one for a program built without it.
HICON program_icon(HINSTANCE instance, int size) {
    HANDLE icon = LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON, size, size, 0);
    if (icon == nullptr) icon = LoadIconA(nullptr, IDI_APPLICATION);
    return static_cast<HICON>(icon);
}

}  // namespace

HINSTANCE ProgramInstance() {
    if (win32_backend.instance == nullptr) win32_backend.instance = GetModuleHandleA(nullptr);
    return win32_backend.instance;
}

WindowHandle PlatformCreateWindow(const char* class_name, const char* title, int32_t x, int32_t y,
                                  int32_t width, int32_t height, WindowProcedure procedure) {
    PlatformWindow& window = win32_backend.window;
    if (procedure == nullptr || class_name == nullptr || width <= 0 || height <= 0 || window.alive) {
        return nullptr;
    }
    const HINSTANCE instance = ProgramInstance();
    WNDCLASSEXA window_class = {};
    window_class.cbSize = sizeof window_class;  // 48
    window_class.style = CLASS_STYLE;
    window_class.lpfnWndProc = window_proc;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = instance;
    window_class.hIcon = program_icon(instance, GetSystemMetrics(SM_CXICON));
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    window_class.lpszMenuName = nullptr;
    window_class.lpszClassName = class_name;
    window_class.hIconSm = program_icon(instance, GetSystemMetrics(SM_CXSMICON));
    if (RegisterClassExA(&window_class) == 0) return nullptr;

    window.procedure = procedure;
    window.hwnd = nullptr;
    const HWND hwnd = CreateWindowExA(0, class_name, title != nullptr ? title : "", WS_POPUP | WS_VISIBLE,
                                      x, y, width, height, nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr) {
        // The procedure refused its window (or none could be made).
        window = PlatformWindow{};
        UnregisterClassA(class_name, instance);
        return nullptr;
    }
    window.hwnd = hwnd;
    window.alive = true;
    return &window;
}

bool PlatformPeekMessage(Message* out) {
    if (out == nullptr) return false;
    MSG& msg = win32_backend.last_peeked;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    PlatformWindow& window = win32_backend.window;
    const bool ours = window.alive && msg.hwnd == window.hwnd;
    *out = Message{ours ? &window : nullptr, msg.message, msg.wParam, msg.lParam};
    return true;
}

intptr_t PlatformDispatchMessage(const Message& message) {
    const MSG& peeked = win32_backend.last_peeked;
    PlatformWindow& window = win32_backend.window;
    MSG msg = {};
    if (message.message == peeked.message && message.wparam == peeked.wParam &&
        message.lparam == peeked.lParam) {
        // The message as the system gave it, for whichever window it is
        // (helper windows of the system get theirs too).
        msg = peeked;
    } else {
        if (message.window != &window || !window.alive) return 0;
        msg.hwnd = window.hwnd;
        msg.message = message.message;
        msg.wParam = message.wparam;
        msg.lParam = message.lparam;
    }
    TranslateMessage(&msg);
    return DispatchMessageA(&msg);
}

bool PlatformPostMessage(WindowHandle target, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (target != &win32_backend.window || !target->alive) return false;
    return PostMessageA(target->hwnd, message, wparam, lparam) != 0;
}

void PlatformPostQuitMessage(int32_t exit_code) { PostQuitMessage(exit_code); }

intptr_t PlatformDefaultProcedure(WindowHandle target, uint32_t message, uintptr_t wparam,
                                  intptr_t lparam) {
    if (target != &win32_backend.window || target->hwnd == nullptr) return 0;
    // WM_CLOSE destroys the window here, which sends WM_DESTROY.
    return DefWindowProcA(target->hwnd, message, wparam, lparam);
}
