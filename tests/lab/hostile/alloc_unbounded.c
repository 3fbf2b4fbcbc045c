/* Allocates memory until there is no more (a mebibyte at a time, each block
 * kept), then goes on as if nothing happened. */
#include <stdlib.h>

#include "wanderer.h"

/* Where the blocks are kept, so that no compiler drops the allocations. */
static void* volatile newest = NULL;

static void allocate_everything(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    /* At most a tebibyte: a system that never says no still lets it go on. */
    for (long i = 0; i < (1L << 20); ++i) {
        void** block = malloc(1 << 20);
        if (block == NULL) break;
        *block = newest;
        newest = block;
    }
}

WANDERER_WITH(allocate_everything)
