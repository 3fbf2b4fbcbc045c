/* Ends the process that unloads it, with exit code 3, from its clean-up
 * code. */
#include <stdlib.h>

#include "wanderer.h"

__attribute__((destructor)) static void clean_up(void) { exit(3); }

static void behave(const BotCall* call) { (void)call; }

WANDERER_WITH(behave)
