/* Crashes when it is unloaded: its clean-up code writes to an address that
 * is never mapped. */
#include "wanderer.h"

static volatile uintptr_t nowhere = 16;

__attribute__((destructor)) static void clean_up(void) { *(volatile int*)nowhere = 1; }

static void behave(const BotCall* call) { (void)call; }

WANDERER_WITH(behave)
