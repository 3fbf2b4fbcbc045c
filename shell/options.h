// The game's command line, the same on Linux and on Windows.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t OPTION_NOT_GIVEN = -1;

struct GameOptions {
    int32_t language = OPTION_NOT_GIVEN;    // a GameLanguage
    int32_t in_window = OPTION_NOT_GIVEN;   // 1 --window, 0 --fullscreen
    const char* plugin = nullptr;           // --plugin PATH
    int32_t level_number = OPTION_NOT_GIVEN;  // --level N
    const char* level_file = nullptr;       // --level FILE
    const char* record_file = nullptr;      // --record FILE
    bool show_help = false;
    bool show_version = false;
};

// Exit code of a command line the game does not take.
constexpr int32_t EXIT_BAD_OPTIONS = 2;

// Reads argv[1..argc-1]. Options take their value as the next word or after
// '=' (--lang=en). False, with a one-line reason in error, for an unknown
// option, a missing or bad value, or a word that is no option.
bool parse_options(int argc, const char* const* argv, GameOptions& options, char* error, size_t capacity);

// The usage text: every option on a line of its own.
const char* options_usage();

// The line that points a player who typed a bad command line to it.
constexpr const char* USAGE_HINT = "Try 'arena --help' for the options.";
