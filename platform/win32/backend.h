// State shared by the files of the Win32 back end: one window, one
// DirectDraw display, one DirectInput mouse. platform.h comes before the
// Windows headers everywhere here: their message and key macros carry the
// same numbers as the platform's constants, which they then stand for.
#pragma once

#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// A window handle points at this.
struct PlatformWindow {
    HWND hwnd = nullptr;
    WindowProcedure procedure = nullptr;
    bool alive = false;  // from its first message until WM_NCDESTROY
};

struct Win32Backend {
    HINSTANCE instance = nullptr;  // the program's, from WinMain
    PlatformWindow window;
    MSG last_peeked = {};  // the real message behind the last one handed out
    bool pointer_hidden = false;
    bool active = true;          // the user works with this program (WM_ACTIVATEAPP)
    bool held_keys[256] = {};    // keys down in the window and not yet up
};

extern Win32Backend win32_backend;

// The instance the window class and DirectInput are made with: the one
// WinMain was given, or the program's own module.
HINSTANCE ProgramInstance();

// What the display and the mouse do when the user switches to another
// program and back; the window calls them on WM_ACTIVATEAPP.
void DisplayActivated(bool active);
void MouseActivated(bool active);

// Window pixels per frame pixel: 1 but in a window shown larger.
int32_t DisplayScale();
// Whether the game is shown in a window rather than full screen.
bool DisplayWindowed();
