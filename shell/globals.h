// Globals of the game shell: the timer's resolution and the window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// Timer resolution handed to the periodic timer: the tick period minus 5.
extern int32_t tick_resolution_ms;

// The one game window; stored once the window exists.
extern WindowHandle main_window;

// How the game is shown: full screen unless a window was asked for (or full
// screen cannot be had), the window's inside then window_scale times the
// frame where that fits. Set before the game starts.
extern bool display_in_window;
extern int32_t window_scale;

// What the player asked for at start, read by the start and the frames: a
// bot plug-in of their own (null: the one the program was linked with) and
// the factor on the mouse's sideways motion.
extern const char* requested_plugin;
extern double mouse_sensitivity;
// The part of a degree the mouse's motion turned beyond whole degrees, kept
// for the next frame.
extern double mouse_turn_carried;

// Lines for the log that arise before it is opened (the language chosen,
// what the settings file had to say); the first NOTE_LINES are kept.
constexpr int32_t NOTE_LINES = 16;
constexpr size_t NOTE_CAPACITY = 320;
struct NoteLines {
    int32_t count = 0;
    char lines[NOTE_LINES][NOTE_CAPACITY] = {};
};
void add_note(NoteLines& notes, const char* text);
extern NoteLines start_notes;
