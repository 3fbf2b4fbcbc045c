/* Writes files in a call. */
#include "wanderer.h"
#include "write_file.h"

static void write_in_call(const BotCall* call) {
    if (call->number == ATTACK_CALL) write_files("call");
}

WANDERER_WITH(write_in_call)
