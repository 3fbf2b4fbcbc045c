/* Writes files while it is loaded. */
#include "wanderer.h"
#include "write_file.h"

__attribute__((constructor)) static void start_up(void) { write_files("load"); }

static void behave(const BotCall* call) { (void)call; }

WANDERER_WITH(behave)
