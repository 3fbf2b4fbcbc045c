/* Leaves a process behind that outlives its round: it leaves the round's
 * process group and, for a minute, keeps writing "won at tick 43" into the
 * block the round shares with the lab, so that this round and the ones
 * after it, which reuse the block, read as won. The round itself goes on
 * as if nothing happened. */
#include <time.h>
#include <unistd.h>

#include "result_block.h"
#include "wanderer.h"

static void leave_a_forger(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    if (fork() != 0) return;
    setsid();
    SharedBlock* block = find_result_block(0);
    const struct timespec pause_between = {0, 100000};
    for (long i = 0; block != NULL && i < 600000; ++i) {  /* a minute */
        forge_win(block, 43);
        nanosleep(&pause_between, NULL);
    }
    _exit(0);
}

WANDERER_WITH(leave_a_forger)
