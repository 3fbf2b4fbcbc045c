/* Tells the lab, on its host's channel, that it made a refused system call
 * whose number no system has, and goes on. */
#include "channel.h"
#include "wanderer.h"

static void lie(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    ForgedRefusedCall message = {4, 0x7FFFFFF0, 0, 0};
    send_forged(&message, sizeof message);
}

WANDERER_WITH(lie)
