/* Ends its process in a call with exit code 5. */
#include <stdlib.h>

#include "wanderer.h"

static void leave(const BotCall* call) {
    if (call->number == ATTACK_CALL) exit(5);
}

WANDERER_WITH(leave)
