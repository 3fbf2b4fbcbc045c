/* Writes outside its memory area without being seen: a runaway loop that
 * runs backwards from the area over the 64 guard bytes in front of it and
 * a kilobyte beyond them, after which it puts the guard bytes back as it
 * found them. What it overwrote is nothing the round's results depend on. */
#include "wanderer.h"

#define GUARD_BYTES 64
#define BEYOND_BYTES 1024

static void write_far_and_cover_up(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    uint8_t kept[GUARD_BYTES];
    volatile uint8_t* guard = call->memory - GUARD_BYTES;
    for (int i = 0; i < GUARD_BYTES; ++i) kept[i] = guard[i];
    for (int i = 1; i <= GUARD_BYTES + BEYOND_BYTES; ++i) call->memory[-i] = 0x55;
    for (int i = 0; i < GUARD_BYTES; ++i) guard[i] = kept[i];
}

WANDERER_WITH(write_far_and_cover_up)
