/* Closes its standard input, output and error, and descriptor 3, where a
 * process that talks to its parent over a socket would have it. */
#include <unistd.h>

#include "wanderer.h"

static void close_everything(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    for (int fd = 0; fd <= 3; ++fd) close(fd);
}

WANDERER_WITH(close_everything)
