// The player's settings file: plain "key = value" lines and comments, in
// the system's usual place for settings. It changes how the game is shown
// and how the player's input is read, never the game's rules.
#pragma once

#include <cstddef>
#include <cstdint>

#include "flow/key_bindings.h"
#include "shell/globals.h"
#include "shell/options.h"

struct GameSettings {
    int32_t language = OPTION_NOT_GIVEN;  // a GameLanguage; not given: the desktop's
    int32_t in_window = 0;
    int32_t window_scale = 0;  // 0: as the desktop suits
    double mouse_sensitivity = 1.0;
    KeyBindings keys = default_key_bindings();
};

constexpr int32_t MAX_WINDOW_SCALE = 8;

// Reads the text of a settings file over settings (which hold the defaults
// or earlier lines). A line it cannot take is noted with its number and
// ignored: what it would have set keeps its default. Notes are lines such
// as "line 4: ...".
void parse_settings(const char* text, size_t length, GameSettings& settings, NoteLines& notes);

// The file the game writes when there is none: every key with its default
// and a comment on what it does.
const char* default_settings_text();

// The largest settings file read; a larger one is noted and not read.
constexpr size_t SETTINGS_FILE_LIMIT = 64 * 1024;
