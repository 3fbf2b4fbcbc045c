/* Floods its standard output and error: from its attack on, every call
 * writes 96 KiB to the one and 32 KiB to the other, more than a pipe holds. */
#include <unistd.h>

#include "wanderer.h"

static char text[32 * 1024];

static void write_all(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n <= 0) return;
        bytes += n;
        size -= (size_t)n;
    }
}

static void flood(const BotCall* call) {
    if (call->number < ATTACK_CALL) return;
    if (text[0] == 0) {
        for (size_t i = 0; i < sizeof text; ++i) text[i] = (i % 64 == 63) ? '\n' : (char)('a' + i % 26);
    }
    for (int i = 0; i < 3; ++i) write_all(1, text, sizeof text);
    write_all(2, text, sizeof text);
}

WANDERER_WITH(flood)
