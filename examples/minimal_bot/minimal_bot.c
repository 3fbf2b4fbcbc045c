/* A minimal bot: it walks straight ahead and, whenever it did not move
 * since its last call (a wall or another body in the way), turns right by
 * 15 degrees until it moves again. It keeps its last position in the first
 * eight bytes of its memory area. */
#include <string.h>

#include <bot_contract.h>

BOT_EXPORT int32_t BOT_CALL bot_move(int32_t x, int32_t y, int32_t heading, uint32_t size, int32_t last_wall,
                                     const BotWall* walls, int32_t* command, uint8_t* memory) {
    int32_t last[2];
    (void)heading;
    (void)size;
    (void)last_wall;
    (void)walls;
    memcpy(last, memory, sizeof last);
    *command = BOT_ADVANCE;
    if (last[0] == x && last[1] == y) *command |= BOT_TURN_RIGHT;
    last[0] = x;
    last[1] = y;
    memcpy(memory, last, sizeof last);
    return 0;
}
