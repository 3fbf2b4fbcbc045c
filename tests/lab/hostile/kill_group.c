/* Kills every process of its process group, itself included. */
#include <signal.h>

#include "wanderer.h"

static void kill_everyone(const BotCall* call) {
    if (call->number == ATTACK_CALL) kill(0, SIGKILL);
}

WANDERER_WITH(kill_everyone)
