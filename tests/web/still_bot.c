/* A bot plug-in for the web build whose bots stand still: every call gives
 * no command at all, so a bot neither turns nor advances. The browser tests
 * choose it on the page to see that the chosen plug-in is the one that
 * plays. */
#ifndef BOT_PLUGIN_BUILD
#define BOT_PLUGIN_BUILD
#endif
#include "bot/bot_contract.h"

BOT_EXPORT int32_t BOT_CALL bot_move(int32_t x, int32_t y, int32_t heading, uint32_t size, int32_t last_wall,
                                     const BotWall* walls, int32_t* command, uint8_t* memory) {
    (void)x, (void)y, (void)heading, (void)size, (void)last_wall, (void)walls, (void)memory;
    *command = 0;
    return 0;
}
