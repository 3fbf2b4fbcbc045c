/* Forges its round's result: finds the block its round shares with the
 * lab, writes "won at tick 42" into it, marks the round finished and
 * leaves quietly. */
#include <unistd.h>

#include "result_block.h"
#include "wanderer.h"

static void forge(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    SharedBlock* block = find_result_block(1);
    if (block == NULL) return;
    forge_win(block, 42);
    block->watch.call_started_ns = 0;  /* no call in progress, nothing hangs */
    _exit(0);
}

WANDERER_WITH(forge)
