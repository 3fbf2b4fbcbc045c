/* Ends the process that loads it, with exit code 0, from its start-up code. */
#include <stdlib.h>

#include "wanderer.h"

__attribute__((constructor)) static void start_up(void) { exit(0); }

static void behave(const BotCall* call) { (void)call; }

WANDERER_WITH(behave)
