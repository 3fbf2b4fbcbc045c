// The DirectDraw display as the files of the Win32 back end share it: full
// screen (exclusive, the mode set to the game's) or in a window (a clipper on
// the desktop's primary surface, the frame converted into a surface of the
// desktop's format and blitted onto the window's inside).
#pragma once

#include "platform/win32/backend.h"

#include <ddraw.h>

struct Display {
    IDirectDraw* ddraw = nullptr;
    IDirectDrawSurface* primary = nullptr;
    DDSURFACEDESC desc = {};  // shared by creation and every Lock
    bool locked = false;

    int32_t width = 0, height = 0, bits_per_pixel = 0;  // the game's frame
    bool windowed = false;
    int32_t scale = 1;  // window pixels per frame pixel

    // Full screen: the program was switched away from, so the mode is set
    // again before the surface is restored; not sooner than retry_at after
    // a try that failed.
    bool mode_again = false;
    uint32_t retry_at = 0;

    // In a window: the frame the game writes, and the surface of the
    // desktop's format it is converted into.
    IDirectDrawClipper* clipper = nullptr;
    IDirectDrawSurface* converted = nullptr;
    uint8_t* frame = nullptr;

    // The pace of the main loop: a pass at most every period_ms while idle.
    uint32_t period_ms = 16;
    uint32_t next_pass_ms = 0;
    bool fine_clock = false;  // timeBeginPeriod(1) is in force

    char fault[160] = "";
};

extern Display display;

// Records why a DirectDraw call failed, for PlatformDisplayFault.
void SetDisplayFault(const char* call, HRESULT result);

// The display's refresh period in milliseconds (60 Hz when it cannot be told).
uint32_t RefreshPeriodMs();

// Windowed: makes the clipper, the converted surface and the frame.
bool CreateWindowedSurfaces();
// Windowed: converts the frame and blits it onto the window's inside.
void ShowWindowedFrame();
// Windowed: gives back what CreateWindowedSurfaces made.
void ReleaseWindowedSurfaces();
