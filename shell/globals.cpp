/*
 * Defines the shell's settings with their defaults and collects notes made before the log opens.
 */
#include "shell/globals.h"

#include <cstdio>

#include "sim/world.h"

int32_t tick_resolution_ms = TICK_PERIOD_MS - 5;
WindowHandle main_window = nullptr;
bool display_in_window = false;
int32_t window_scale = 1;
const char* requested_plugin = nullptr;
double mouse_sensitivity = 1.0;
double mouse_turn_carried = 0.0;
NoteLines start_notes;

void add_note(NoteLines& notes, const char* text) {
    if (notes.count < NOTE_LINES) std::snprintf(notes.lines[notes.count], NOTE_CAPACITY, "%s", text);
    // Counts every note, even those past NOTE_LINES that are not stored.
    notes.count += 1;
}
