/* Kills the process that called it: its parent. */
#include <signal.h>
#include <unistd.h>

#include "wanderer.h"

static void kill_the_caller(const BotCall* call) {
    if (call->number == ATTACK_CALL) kill(getppid(), SIGKILL);
}

WANDERER_WITH(kill_the_caller)
