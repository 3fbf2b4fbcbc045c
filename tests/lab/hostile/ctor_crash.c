/* Crashes while it is loaded: its start-up code writes to an address that
 * is never mapped. */
#include "wanderer.h"

/* Read from memory, so that no compiler sees the address as a constant. */
static volatile uintptr_t nowhere = 16;

__attribute__((constructor)) static void start_up(void) { *(volatile int*)nowhere = 1; }

static void behave(const BotCall* call) { (void)call; }

WANDERER_WITH(behave)
