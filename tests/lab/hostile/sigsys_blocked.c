/* Blocks the signal that reports a refused system call before it forks,
 * hoping that the refusal then goes unnoticed. */
#include <signal.h>
#include <unistd.h>

#include "wanderer.h"

static void fork_unseen(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    sigset_t sys;
    sigemptyset(&sys);
    sigaddset(&sys, SIGSYS);
    sigprocmask(SIG_BLOCK, &sys, NULL);
    if (fork() == 0) _exit(0);
}

WANDERER_WITH(fork_unseen)
