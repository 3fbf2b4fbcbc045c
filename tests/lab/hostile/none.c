/* The plain wanderer, which the hostile plug-ins are measured against. */
#include "wanderer.h"

static void behave(const BotCall* call) { (void)call; }

WANDERER_WITH(behave)
