/* Stops itself in a call, as a debugger's breakpoint would: nothing
 * crashes, nothing uses the processor, and the call never ends. */
#include <signal.h>

#include "wanderer.h"

static void stop(const BotCall* call) {
    if (call->number == ATTACK_CALL) raise(SIGSTOP);
}

WANDERER_WITH(stop)
