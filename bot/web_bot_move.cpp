// In the browser the game is not linked with its plug-in: the sample module
// is bound at start (PlatformBotPluginBound), and the game's calls of
// bot_move go on to it from here, as a Windows import stub passes them on.
#include "bot/bot_contract.h"
#include "platform/web/web.h"

extern "C" int32_t bot_move(int32_t x, int32_t y, int32_t heading, uint32_t size, int32_t last_wall,
                            const BotWall* walls, int32_t* command, uint8_t* memory) {
    using BotMove = int32_t (*)(int32_t, int32_t, int32_t, uint32_t, int32_t, const BotWall*, int32_t*, uint8_t*);
    const auto bound = reinterpret_cast<BotMove>(WebSamplePluginEntry());
    // The start refuses to go on without the plug-in; nothing to pass on to.
    if (bound == nullptr) return 1;
    return bound(x, y, heading, size, last_wall, walls, command, memory);
}
