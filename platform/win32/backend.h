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
};

extern Win32Backend win32_backend;

// The instance the window class and DirectInput are made with: the one
// WinMain was given, or the program's own module.
HINSTANCE ProgramInstance();
