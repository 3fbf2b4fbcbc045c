// The headless back end of the platform layer, for tests and benchmarks: no
// display and no input devices. What the game asks of the platform is
// recorded here, and what a user would do is injected by the caller.
//
// - Window and messages: one window at a time. PlatformCreateWindow delivers
//   WM_CREATE before it returns (a procedure answering -1 refuses the window:
//   it is destroyed again and null is returned). Input is injected through
//   the same queue PlatformPostMessage fills; a mouse motion that is still the
//   newest waiting message takes the newer position instead of queueing
//   behind it. WM_QUIT is taken once every other message is gone. The
//   default procedure destroys the window on WM_CLOSE: WM_DESTROY reaches
//   the procedure, then the window is gone and its waiting messages with it.
// - Display: plain memory, HeadlessSurfacePitch() bytes per row (1,280 unless
//   the caller picks more before the surface is created). A new or restored
//   surface is filled with HEADLESS_SURFACE_FILL so that bytes the game never
//   wrote stand out. Every unlock counts one shown frame and keeps a copy of
//   the whole surface (into memory allocated with the surface, nothing per
//   frame). The caller can make the surface lost; a lost surface cannot be
//   locked until it is restored.
// - Mouse: relative motion injected with HeadlessMoveMouse is what the next
//   read reports as lX and lY; a read clears it.
// - Timer: driven by hand (the default: HeadlessFireTimer runs the callback
//   once on the caller's thread) or running for real on a thread of its own.
//   One timer at a time, as the game runs one.
// - Tick count: whatever the caller set (0 at first); message boxes are
//   counted and the last one's texts kept.
// - Failures: any of the calls the game tests can be made to fail.
// Everything here runs on the caller's (main) thread; only a real timer's
// callback runs on the timer thread.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Forgets everything: the window (without WM_DESTROY), the queue, the hooks,
// the surface, the display mode and its pace, the mouse, a running timer (killed), the tick count,
// the message boxes, the chosen pitch and the failures.
void HeadlessReset();

// ---- Failures --------------------------------------------------------------

enum HeadlessFailure : uint32_t {
    HEADLESS_FAIL_CREATE_WINDOW = 1u << 0,
    HEADLESS_FAIL_DISPLAY_MODE = 1u << 1,
    HEADLESS_FAIL_CREATE_SURFACE = 1u << 2,
    HEADLESS_FAIL_LOCK = 1u << 3,
    HEADLESS_FAIL_RESTORE = 1u << 4,
    HEADLESS_FAIL_OPEN_MOUSE = 1u << 5,
    HEADLESS_FAIL_READ_MOUSE = 1u << 6,
    HEADLESS_FAIL_START_TIMER = 1u << 7,
    HEADLESS_FAIL_OPEN_DISPLAY = 1u << 8,
    HEADLESS_FAIL_TAKE_DISPLAY = 1u << 9,
    HEADLESS_FAIL_SHOW_IN_WINDOW = 1u << 10,
    HEADLESS_FAIL_PLUGIN_ENTRY = 1u << 11,  // the plug-in lacks bot_move
};

// The file PlatformBotPluginBound names.
constexpr const char* HEADLESS_PLUGIN_FILE = "headless-plugin";

// The calls named by the bits fail from now on, until set otherwise.
void HeadlessSetFailures(uint32_t failures);

// ---- Window and messages ---------------------------------------------------

// The live window, or null when none was created or it has been destroyed.
WindowHandle HeadlessWindow();
// What it was created with.
const char* HeadlessWindowClass();
const char* HeadlessWindowTitle();
struct HeadlessWindowPlacement {
    int32_t x, y, width, height;
};
HeadlessWindowPlacement HeadlessWindowArea();

// Input addressed to the live window, queued as the window system would
// queue it. False when there is no window or the queue is full.
bool HeadlessKeyDown(uint32_t virtual_key);
bool HeadlessKeyUp(uint32_t virtual_key);
bool HeadlessMouseMove(int32_t x, int32_t y);
bool HeadlessLeftButtonDown(int32_t x, int32_t y);
bool HeadlessLeftButtonUp(int32_t x, int32_t y);
// distance in the wheel's units (one notch is WHEEL_NOTCH; positive away from
// the user); x, y where the pointer is.
bool HeadlessWheel(int32_t distance, int32_t x, int32_t y);

// A stand-in for the user of a running main loop: called at the start of
// every PlatformPeekMessage, on the caller's thread, with context, until set
// to null (HeadlessReset does). It may inject input, move the mouse, fire a
// hand-driven timer or look at the frames shown.
using HeadlessPeekHook = void (*)(void* context);
void HeadlessSetPeekHook(HeadlessPeekHook hook, void* context);

// A stand-in for the window's procedure as seen from outside: called with
// every message PlatformDispatchMessage hands to the live window, before the
// procedure sees it, until set to null (HeadlessReset does).
using HeadlessDispatchHook = void (*)(const Message& message, void* context);
void HeadlessSetDispatchHook(HeadlessDispatchHook hook, void* context);

// Messages waiting, WM_QUIT not counted.
int HeadlessWaitingMessages();

// Takes every waiting message and dispatches it, as the main loop does,
// messages posted meanwhile included. Returns true when WM_QUIT was taken
// (its exit code into quit_code, when given); it stops there.
bool HeadlessDispatchWaiting(int32_t* quit_code = nullptr);

// ---- Display ---------------------------------------------------------------

constexpr int32_t HEADLESS_MIN_PITCH = 1280;
constexpr int32_t HEADLESS_MAX_PITCH = 16384;
constexpr uint8_t HEADLESS_SURFACE_FILL = 0xA5;

// Picks the surface's bytes per row: even, HEADLESS_MIN_PITCH (and at least
// the mode's row) up to HEADLESS_MAX_PITCH. Takes effect when the surface is
// created; false (nothing changed) for any other value.
bool HeadlessSetSurfacePitch(int32_t pitch);
int32_t HeadlessSurfacePitch();

// The display mode set, 0 before.
int32_t HeadlessDisplayWidth();
int32_t HeadlessDisplayHeight();
int32_t HeadlessDisplayBitsPerPixel();

// Whether the frame is shown in a window (PlatformShowInWindow), and at
// which scale (1 full screen, 0 before either).
bool HeadlessDisplayWindowed();
int32_t HeadlessDisplayScale();

bool HeadlessSurfaceExists();
bool HeadlessSurfaceLocked();

// Frames shown (unlocks) since the surface was created.
uint64_t HeadlessShownFrameCount();
// A copy of the surface as the last unlock showed it (pitch
// HeadlessSurfacePitch(), HeadlessDisplayHeight() rows), or null before the
// first shown frame.
const uint8_t* HeadlessShownFrame();
// Pixel (x, y) of that frame as a 16-bit value; 0 outside it.
uint16_t HeadlessShownPixel(int32_t x, int32_t y);
// Whether unlocking copies the frame (on by default). Benchmarks that only
// count frames turn it off.
void HeadlessKeepShownFrames(bool keep);

// A display paced at period_ms a frame, as a real one at its refresh rate:
// every shown frame then moves the tick count on by one period (the test's
// clock), and a frame drawn while input is waiting is not shown, as the real
// back end does not wait for the display then: the frame drawn after that
// input shows it. 0 (the default) shows every frame at once and leaves the
// tick count alone.
void HeadlessPaceDisplay(uint32_t period_ms);

// The surface loses its contents (refilled with HEADLESS_SURFACE_FILL) and
// reports itself lost until it is restored.
void HeadlessLoseSurface();
int HeadlessRestoreCount();

// ---- Mouse -----------------------------------------------------------------

// Adds relative motion, reported by the next read.
void HeadlessMoveMouse(int32_t dx, int32_t dy);
bool HeadlessMouseOpen();
bool HeadlessPointerCaptured();

// ---- Timer -----------------------------------------------------------------

// Whether the timers started from now on run for real on their own thread
// (true) or wait for HeadlessFireTimer (false, the default).
void HeadlessUseRealTimer(bool real);

// Runs a hand-driven timer's callback once, on the caller's thread. False
// when no hand-driven timer is running.
bool HeadlessFireTimer();

bool HeadlessTimerRunning();
// What the running (or last) timer was started with.
int32_t HeadlessTimerPeriod();
int32_t HeadlessTimerResolution();

// ---- Odds and ends ---------------------------------------------------------

void HeadlessSetTickCount(uint32_t milliseconds);

// Message boxes shown since the last reset, and the last one's texts.
int HeadlessMessageBoxCount();
const char* HeadlessLastMessageBoxText();
const char* HeadlessLastMessageBoxCaption();
