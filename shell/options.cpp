/*
 * Parses the command line into GameOptions, stopping at the first bad word with a message in error
 * and a false result. An option that takes a value accepts it after '=' or as the next word. A
 * repeated option overwrites the earlier one. The usage text is handed out as a fixed string.
 */
#include "shell/options.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "render/language.h"
#include "sim/world.h"

namespace {

constexpr const char* LAST_LEVEL_TEXT = "10";
static_assert(LAST_LEVEL == 10, "the texts name the last level");

constexpr const char* USAGE =
    "Usage: arena [OPTION]...\n"
    "Plays the arena game: you against bots in an arena drawn in lines.\n"
    "\n"
    "  --lang ru|en       the language of the game's texts (default: the\n"
    "                     settings file's, else the desktop's language)\n"
    "  --window           show the game in a window\n"
    "  --fullscreen       show the game full screen (the default)\n"
    "  --plugin PATH      let the bot plug-in at PATH move the bots\n"
    "  --level N|FILE     start straight in level N (0 is a new game's opening\n"
    "                     page), or in the level file FILE (packed or its\n"
    "                     source); FILE takes the place of level K when its\n"
    "                     name is levelK.dat or levelK.txt, else of level 1\n"
    "  --record FILE      also record the session as a replay file\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Settings (language, window, mouse sensitivity, keys) are read from the\n"
    "settings file, written with its defaults on the first start.\n";

// Formats the message into error and returns false, so that callers can return its result
// directly.
__attribute__((format(printf, 3, 4))) bool fail(char* error, size_t capacity, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(error, capacity, format, arguments);
    va_end(arguments);
    return false;
}

// A level number: digits only, 0 to the last level.
bool parse_level_number(const char* text, int32_t* number) {
    // Text longer than three digits is refused before the loop, so value stays at most 999.
    // *number is written even when the result is false: "12" gives 12 and false, "007" gives 7 and
    // true.
    if (text[0] == '\0' || std::strlen(text) > 3) return false;
    int32_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    *number = value;
    return value <= LAST_LEVEL;
}

// Decides whether --level names a number or a file. Empty text does not count as digits, so it
// reaches the empty-value check instead.
bool all_digits(const char* text) {
    if (text[0] == '\0') return false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
    }
    return true;
}

}  // namespace

const char* options_usage() { return USAGE; }

bool parse_options(int argc, const char* const* argv, GameOptions& options, char* error, size_t capacity) {
    options = GameOptions{};
    // On success error is left empty, provided it has room.
    if (capacity > 0) error[0] = '\0';
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        // The option's name, and its value when written after '='.
        const char* equals = word[0] == '-' && word[1] == '-' ? std::strchr(word, '=') : nullptr;
        const size_t name_length = equals != nullptr ? static_cast<size_t>(equals - word) : std::strlen(word);
        const char* value = equals != nullptr ? equals + 1 : nullptr;
        const auto flag = [&](const char* option) {
            // Compares the whole name, so "--lan" and "--langs" never match "--lang".
            return std::strlen(option) == name_length && std::strncmp(word, option, name_length) == 0;
        };
        char name[32];
        // The name as messages show it, cut to 31 characters.
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(name_length < 31 ? name_length : 31), word);
        const bool takes_value = flag("--lang") || flag("--plugin") || flag("--level") || flag("--record");
        // Without '=', the next word is taken even if it starts with '-'. For example, "--lang
        // --window" gives the value "--window", which then fails as neither ru nor en.
        if (takes_value && value == nullptr) {
            if (i + 1 >= argc) return fail(error, capacity, "option %s needs a value", name);
            value = argv[++i];
        } else if (!takes_value && value != nullptr) {
            return fail(error, capacity, "option %s takes no value", name);
        }
        if (flag("--lang")) {
            if (std::strcmp(value, "ru") == 0) {
                options.language = LANGUAGE_RUSSIAN;
            } else if (std::strcmp(value, "en") == 0) {
                options.language = LANGUAGE_ENGLISH;
            } else {
                return fail(error, capacity, "--lang takes ru or en, not '%s'", value);
            }
        } else if (flag("--window") || flag("--fullscreen")) {
            // The last of --window and --fullscreen given wins.
            options.in_window = flag("--window") ? 1 : 0;
        } else if (flag("--plugin")) {
            if (value[0] == '\0') return fail(error, capacity, "--plugin needs the path of a plug-in");
            options.plugin = value;
        } else if (flag("--level")) {
            // A repeated --level clears what an earlier one set, so only the last one names a
            // number or a file.
            options.level_number = OPTION_NOT_GIVEN;
            options.level_file = nullptr;
            if (all_digits(value)) {
                // Digits out of range, such as "11" or "0123", are refused rather than taken as a
                // file name.
                if (!parse_level_number(value, &options.level_number)) {
                    return fail(error, capacity, "--level takes a level from 0 to %s or a file, not '%s'", LAST_LEVEL_TEXT, value);
                }
            } else if (value[0] == '\0') {
                return fail(error, capacity, "--level needs a level number or a file");
            } else {
                options.level_file = value;
            }
        } else if (flag("--record")) {
            if (value[0] == '\0') return fail(error, capacity, "--record needs a file name");
            options.record_file = value;
        } else if (flag("--help") || flag("-h")) {
            options.show_help = true;
        } else if (flag("--version")) {
            options.show_version = true;
        } else if (word[0] == '-') {
            return fail(error, capacity, "unknown option '%s'", word);
        } else {
            return fail(error, capacity, "unexpected argument '%s'", word);
        }
    }
    return true;
}
