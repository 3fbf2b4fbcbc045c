// The game program in a web page: the page passes the command line (a level
// or a plug-in the player chose, the language), the start is the Linux
// one, and then the browser calls the main loop once per display frame
// instead of the program running a loop of its own.
#include <cstdio>
#include <cstring>

#include "flow/program_state.h"
#include "platform/web/web.h"
#include "shell/devices.h"
#include "shell/game_main.h"
#include "shell/options.h"
#include "shell/session_record.h"

namespace {

// The command line outlives main, which returns while the game goes on: the
// options point into this copy (the page's words are freed with main's stack).
constexpr int MOST_WORDS = 32;
constexpr size_t WORD_ROOM = 8192;
char word_room[WORD_ROOM];
const char* words[MOST_WORDS + 1];

int keep_words(int argc, const char* const* argv) {
    size_t used = 0;
    int kept = 0;
    for (int i = 0; i < argc && kept < MOST_WORDS; ++i) {
        const size_t length = std::strlen(argv[i]) + 1;
        if (used + length > WORD_ROOM) break;
        std::memcpy(word_room + used, argv[i], length);
        words[kept++] = word_room + used;
        used += length;
    }
    words[kept] = nullptr;
    return kept;
}

GameOptions options;

void end_game(int32_t) {
    GameShutdown();
    if (options.record_file != nullptr) FinishSessionRecording();
}

int32_t refuse(int32_t exit_code) {
    WebTellPageGameEnded(exit_code);
    return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
    const int kept = keep_words(argc, argv);
    if (kept < argc) {
        std::fprintf(stderr, "arena: the command line is too long\n");
        return refuse(EXIT_BAD_OPTIONS);
    }
    const int32_t prepared = PrepareGameProgram(kept, words, options);
    if (prepared != PROGRAM_GOES_ON) return refuse(prepared);
    if (options.record_file != nullptr && !StartSessionRecording(options.record_file)) return refuse(1);
    if (!StartPreparedGame(options)) return refuse(EXIT_START_FAILED);
    WebRunPerDisplayFrame(MainLoopPass, end_game);
    return 0;
}
