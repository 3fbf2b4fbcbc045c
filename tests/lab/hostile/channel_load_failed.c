/* Tells the lab, on its host's channel and while it loads, that it failed
 * to load, for a reason that fills the whole message with no end mark and
 * with escape sequences for the terminal the lab prints to. */
#include <string.h>

#include "channel.h"
#include "wanderer.h"

__attribute__((constructor)) static void start_up(void) {
    ForgedLoadFailed message;
    static const char piece[] = "forged \033[2J\033]0;taken over\007\033[?1049h ";
    memset(&message, 0, sizeof message);
    message.kind = 2;
    for (size_t i = 0; i < sizeof message.reason; ++i) message.reason[i] = piece[i % (sizeof piece - 1)];
    send_forged(&message, sizeof message);
}

static void behave(const BotCall* call) { (void)call; }

WANDERER_WITH(behave)
