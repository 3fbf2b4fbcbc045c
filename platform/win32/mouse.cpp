// The mouse through DirectInput 8: the system mouse in the standard mouse
// format, non-exclusive and in the background, read once a frame.
#include "platform/win32/backend.h"

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <cstring>

namespace {

struct Mouse {
    IDirectInput8A* dinput = nullptr;
    IDirectInputDevice8A* device = nullptr;
    // The user is in another program: motion there is not the player's.
    bool away = false;
};

Mouse mouse;

void release_mouse() {
    if (mouse.device != nullptr) {
        mouse.device->Unacquire();
        mouse.device->Release();
    }
    mouse.device = nullptr;
    if (mouse.dinput != nullptr) mouse.dinput->Release();
    mouse.dinput = nullptr;
}

}  // namespace

bool PlatformOpenMouse(WindowHandle window) {
    if (window != &win32_backend.window || !window->alive || mouse.device != nullptr) return false;
    if (DirectInput8Create(ProgramInstance(), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                           reinterpret_cast<void**>(&mouse.dinput), nullptr) != DI_OK) {
        mouse.dinput = nullptr;
        return false;
    }
    if (mouse.dinput->CreateDevice(GUID_SysMouse, &mouse.device, nullptr) != DI_OK) {
        mouse.device = nullptr;
        release_mouse();
        return false;
    }
    // Without the format no state can be read: then there is no mouse. The
    // other results do not matter here; a mouse not acquired now is acquired
    // again when it is read.
    mouse.device->SetCooperativeLevel(window->hwnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    if (mouse.device->SetDataFormat(&c_dfDIMouse) != DI_OK) {
        release_mouse();
        return false;
    }
    // Wine counts the first motion it sees after the device is taken from
    // the screen's corner rather than from where the pointer is: a game
    // started straight in a level turned the player by the pointer's place.
    // Setting the pointer where it is gives Wine that place first (and
    // changes nothing on Windows).
    POINT where;
    if (GetCursorPos(&where)) SetCursorPos(where.x, where.y);
    mouse.device->Acquire();
    return true;
}

namespace {

// Keeps the hidden pointer inside a window during play, so that a click
// cannot land on another program; full screen there is nothing else.
void confine_pointer() {
    const HWND hwnd = win32_backend.window.hwnd;
    if (!win32_backend.pointer_hidden || !win32_backend.active || !DisplayWindowed() || hwnd == nullptr) {
        ClipCursor(nullptr);
        return;
    }
    RECT inside;
    GetClientRect(hwnd, &inside);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&inside), 2);
    ClipCursor(&inside);
}

}  // namespace

void MouseActivated(bool active) {
    mouse.away = !active;
    if (mouse.device != nullptr) {
        if (active) {
            // Taken again on return, and whatever it counted meanwhile is
            // thrown away.
            mouse.device->Acquire();
            DIMOUSESTATE discarded;
            mouse.device->GetDeviceState(sizeof discarded, &discarded);
        } else {
            mouse.device->Unacquire();
        }
    }
    confine_pointer();
}

bool PlatformReadMouse(MouseState* state) {
    if (state == nullptr) return false;
    std::memset(state, 0, sizeof *state);
    if (mouse.device == nullptr) return false;
    if (mouse.away) return true;  // no motion
    static_assert(sizeof(DIMOUSESTATE) == sizeof(MouseState), "the mouse state is DIMOUSESTATE");
    DIMOUSESTATE read = {};
    HRESULT result = mouse.device->GetDeviceState(sizeof read, &read);
    if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) {
        mouse.device->Acquire();
        result = mouse.device->GetDeviceState(sizeof read, &read);
    }
    if (result != DI_OK) return false;
    state->lX = read.lX;
    state->lY = read.lY;
    state->lZ = read.lZ;
    std::memcpy(state->buttons, read.rgbButtons, sizeof state->buttons);
    return true;
}

void PlatformCloseMouse() {
    PlatformCapturePointer(false);
    release_mouse();
}

// Turning reads the mouse device, which counts past the screen's edges: in
// play the pointer is only hidden.
void PlatformCapturePointer(bool captured) {
    if (captured == win32_backend.pointer_hidden) return;
    if (captured && !win32_backend.window.alive) return;
    win32_backend.pointer_hidden = captured;
    ShowCursor(captured ? FALSE : TRUE);
    confine_pointer();
}
