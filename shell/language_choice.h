// Which language the game speaks: the --lang option, else the settings
// file's, else the desktop's; the game's own Russian wherever none tells.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/language.h"

// The language of a locale name: "ru..." is Russian, as are "C", "POSIX"
// (with or without a code set) and an empty name, the game's own default;
// any other names English.
GameLanguage language_of_locale(const char* name);

struct LanguageChoice {
    GameLanguage language = LANGUAGE_RUSSIAN;
    char reason[160] = {};  // where the choice came from, for the log
};

// option and setting are a GameLanguage or OPTION_NOT_GIVEN; desktop_name
// and desktop_where as PlatformDesktopLanguage gives them.
LanguageChoice choose_language(int32_t option, int32_t setting, const char* desktop_name,
                               const char* desktop_where);
