// A plug-in that prints: a line as it loads, and on its first call a line
// with a terminal escape and a byte that is not UTF-8, as careless or
// hostile output would be. It walks ahead otherwise.
#include <unistd.h>

#include <cstdint>

#include "bot/bot_contract.h"

namespace {
bool first_call = true;

void say(const char* text) {
    size_t size = 0;
    while (text[size] != '\0') ++size;
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

__attribute__((constructor)) void greet() { say("loading\n"); }
}  // namespace

extern "C" BOT_EXPORT int32_t BOT_CALL bot_move(int32_t, int32_t, int32_t, uint32_t, int32_t, const BotWall*,
                                                int32_t* command, uint8_t*) {
    *command = BOT_ADVANCE;
    if (first_call) {
        first_call = false;
        say("hello \x1b[31m\xff red\n");
    }
    return 0;
}
