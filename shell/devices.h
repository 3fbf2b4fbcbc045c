// The display, the mouse and the timer: set up once the window exists, used
// by every frame, given back in a fixed order at the end. The frame is
// composed in video_buffer and copied row by row onto the locked primary
// surface, whatever that surface's pitch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

constexpr size_t STARTUP_FAULT_CAPACITY = 512;

// Why the start failed: what (a short phrase, the message box's caption)
// and the system's reason where it gave one; empty until a failure.
extern char start_fault_what[STARTUP_FAULT_CAPACITY];
extern char start_fault_detail[STARTUP_FAULT_CAPACITY];

// Room reserved for the frame; the frame itself is its first 480 rows of
// 1,280 bytes.
constexpr int32_t VIDEO_BUFFER_BYTES = 1536000;

// What GameInit has made; all false, null or 0 before it and after
// GameShutdown.
extern bool display_ready;           // the display mode is set
extern bool primary_surface_ready;   // the surface frames are copied onto exists
extern uint8_t* video_buffer;        // the frame in plain memory
extern bool mouse_acquired;          // the mouse is open for reading
extern MouseState mouse_state;       // the last read; only lX is used
extern uint32_t tick_timer;          // the periodic timer driving the tick
// Whether a frame has reached the display in this run: the first one logs
// the surface's pitch.
extern bool first_frame_shown;

// Takes the display to 640 x 480 x 16 full screen (or shows the game in a
// window, when asked or when full screen cannot be had, and logs which),
// creates the primary surface and video_buffer, opens the mouse, starts the
// tick's timer and resets the actor table for play. 1 when all went well; 0
// at the first step that failed, with what was made so far left as it is
// and start_fault_what and start_fault_detail saying what failed and why.
// A mouse that cannot be opened is no failure: the game goes on without
// mouse turning (the arrow keys still turn) and the log says so. A timer
// that cannot be started is: the world would never move.
int32_t GameInit();

// Undoes GameInit: destroys the font, kills the timer (never call it holding
// world_mutex: a running tick must be able to finish), closes the mouse,
// gives the display back, frees video_buffer, logs "all deleted, closing
// log" and destroys the log. Returns 1.
int32_t GameShutdown();

// Brings a lost surface back before it is locked. False when there is no
// surface at all.
bool RestoreLostSurface();

// One frame: nothing at all once the game is quitting (returns 0);
// otherwise reads the mouse, composes the frame for the current screen,
// turning the player by the mouse, and copies it onto the surface. A
// surface that cannot be locked skips the showing only. Returns 1.
int32_t FrameRenderer();
