/* The contract between the game and a bot plug-in: the one function a
 * plug-in exports, the wall records it is shown, the commands it may give and
 * the memory area it keeps per bot. Shared by the game and the sample plug-in;
 * plain C so that a plug-in may be written in C as well. */
#ifndef ARENA_BOT_CONTRACT_H
#define ARENA_BOT_CONTRACT_H

#include <stdint.h>

/* The plug-in's calling convention: stdcall on 32-bit Windows, where the
 * contract was first made; the platform's one C convention everywhere else. */
#if defined(_WIN32) && defined(_M_IX86)
#define BOT_CALL __stdcall
#elif defined(_WIN32) && defined(__i386__)
#define BOT_CALL __attribute__((stdcall))
#else
#define BOT_CALL
#endif

/* bot_move is the only symbol a plug-in exports. The plug-in's own build
 * defines BOT_PLUGIN_BUILD. On Windows the game declares it plainly: its
 * import library supplies the call's stub, and tests may link a stand-in. */
#if defined(_WIN32) && defined(BOT_PLUGIN_BUILD)
#define BOT_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
#define BOT_EXPORT
#else
#define BOT_EXPORT __attribute__((visibility("default")))
#endif

/* One wall as the game stores it: inclusive on all four sides, 16 bytes. */
typedef struct BotWall {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} BotWall;

/* Bits of the command a plug-in stores; the game looks at no other bits.
 * Left and right together cancel out; without BOT_ADVANCE the bot stops. */
enum {
    BOT_TURN_LEFT = 1,  /* heading - 15 degrees */
    BOT_TURN_RIGHT = 2, /* heading + 15 degrees */
    BOT_ADVANCE = 4     /* speed 5 pixels per tick */
};

/* Bytes of the area each bot keeps for its plug-in. It is zero when the game
 * starts, survives level changes and moves with the bot's record. */
#define BOT_MEMORY_SIZE 100

#ifdef __cplusplus
extern "C" {
#endif

/* Called once per tick for each bot that does not see the player. The wall
 * table holds last_wall + 1 records and is read only; *command is 0 on entry;
 * memory is the bot's own BOT_MEMORY_SIZE-byte area. The game ignores the
 * result. */
BOT_EXPORT int32_t BOT_CALL bot_move(int32_t x, int32_t y, int32_t heading, uint32_t size,
                                     int32_t last_wall, const BotWall* walls,
                                     int32_t* command, uint8_t* memory);

#ifdef __cplusplus
}
#endif

#endif
