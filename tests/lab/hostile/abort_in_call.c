/* Gives up in a call, as a failed assertion does. */
#include <stdlib.h>

#include "wanderer.h"

static void give_up(const BotCall* call) {
    if (call->number == ATTACK_CALL) abort();
}

WANDERER_WITH(give_up)
