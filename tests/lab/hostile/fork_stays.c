/* Starts a process that stays: it leaves the round's session and process
 * group and sleeps for five minutes, while the round goes on. */
#include <unistd.h>

#include "wanderer.h"

static void leave_a_child(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    if (fork() != 0) return;
    setsid();
    sleep(300);
    _exit(0);
}

WANDERER_WITH(leave_a_child)
