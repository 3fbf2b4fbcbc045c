/* Never finishes unloading: its clean-up code spins for ever. */
#include "wanderer.h"

__attribute__((destructor)) static void clean_up(void) {
    volatile uint64_t turns = 0;
    for (;;) turns = turns + 1;
}

static void behave(const BotCall* call) { (void)call; }

WANDERER_WITH(behave)
