// A bot plug-in whose bots stand still: it gives no command at all.
#define BOT_PLUGIN_BUILD
#include "bot/bot_contract.h"

extern "C" BOT_EXPORT int32_t BOT_CALL bot_move(int32_t, int32_t, int32_t, uint32_t, int32_t, const BotWall*,
                                                int32_t* command, uint8_t*) {
    *command = 0;
    return 0;
}
