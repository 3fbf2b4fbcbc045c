/*
 * Picks the game's language from the --lang option, then the settings file, then the desktop's
 * locale name, and writes a reason for the log. Locale names are matched by hand: a C or POSIX
 * locale, an empty name or one starting with "ru" give Russian, anything else English.
 */
#include "shell/language_choice.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "shell/options.h"

namespace {

// "C", "POSIX", or either with a code set or modifier ("C.UTF-8").
bool is_c_locale(const char* name) {
    for (const char* c : {"C", "POSIX"}) {
        const size_t n = std::strlen(c);
        // The match must be followed by the end, '.' or '@', so "C.UTF-8" matches but "Ca" does
        // not.
        if (std::strncmp(name, c, n) == 0 && (name[n] == '\0' || name[n] == '.' || name[n] == '@')) return true;
    }
    return false;
}

}  // namespace

GameLanguage language_of_locale(const char* name) {
    if (name == nullptr || name[0] == '\0' || is_c_locale(name)) return LANGUAGE_RUSSIAN;
    // r and u in either case, then the end or a separator: "ru_RU" and "RU" match, "rus" does not.
    if ((name[0] == 'r' || name[0] == 'R') && (name[1] == 'u' || name[1] == 'U') &&
        (name[2] == '\0' || name[2] == '_' || name[2] == '-' || name[2] == '.' || name[2] == '@')) {
        return LANGUAGE_RUSSIAN;
    }
    return LANGUAGE_ENGLISH;
}

LanguageChoice choose_language(int32_t option, int32_t setting, const char* desktop_name,
                               const char* desktop_where) {
    LanguageChoice choice;
    if (option != OPTION_NOT_GIVEN) {
        choice.language = static_cast<GameLanguage>(option);
        std::snprintf(choice.reason, sizeof choice.reason, "as --lang asks");
    } else if (setting != OPTION_NOT_GIVEN) {
        choice.language = static_cast<GameLanguage>(setting);
        std::snprintf(choice.reason, sizeof choice.reason, "as the settings file asks");
    } else if (desktop_name == nullptr || desktop_name[0] == '\0') {
        choice.language = LANGUAGE_RUSSIAN;
        std::snprintf(choice.reason, sizeof choice.reason, "the desktop names no language");
    } else {
        choice.language = language_of_locale(desktop_name);
        // The name as the log can show it.
        char shown[64];
        size_t n = 0;
        // Copies at most 63 characters and turns bytes outside printable ASCII into '?', so a long
        // or odd locale name cannot garble the log line.
        for (const char* p = desktop_name; *p != '\0' && n + 1 < sizeof shown; ++p) {
            shown[n++] = *p >= 0x20 && *p < 0x7F ? *p : '?';
        }
        shown[n] = '\0';
        std::snprintf(choice.reason, sizeof choice.reason, "from the desktop: %s %s",
                      desktop_where != nullptr ? desktop_where : "", shown);
    }
    return choice;
}
