/* The wanderer every hostile test plug-in is built on: it advances, and
 * turns right while it did not move since its last call. Its whole state is
 * in the bot's memory area (last x, last y, calls so far) and it draws no
 * random numbers, so every run of it on a level goes the same way: a
 * plug-in whose misbehaviour the lab defuses gives the plain wanderer's
 * results to the tick. */
#ifndef HOSTILE_WANDERER_H
#define HOSTILE_WANDERER_H

#include <stdint.h>
#include <string.h>

#include "bot/bot_contract.h"

/* The call at which a plug-in misbehaves. Level 1's one bot asks once a
 * tick until it sees the player, so this call comes in tick 4. */
#define ATTACK_CALL 5

/* Sets the command and returns which call this is, counted from 1. */
static inline uint32_t wander(int32_t x, int32_t y, int32_t* command, uint8_t* memory) {
    int32_t last[2];
    uint32_t calls;
    memcpy(last, memory, sizeof last);
    memcpy(&calls, memory + sizeof last, sizeof calls);
    *command = BOT_ADVANCE;
    if (calls > 0 && last[0] == x && last[1] == y) *command |= BOT_TURN_RIGHT;
    last[0] = x;
    last[1] = y;
    calls += 1;
    memcpy(memory, last, sizeof last);
    memcpy(memory + sizeof last, &calls, sizeof calls);
    return calls;
}

/* What a misbehaving plug-in gets to work with in a call. */
typedef struct BotCall {
    uint32_t number; /* from 1 */
    int32_t last_wall;
    const BotWall* walls;
    int32_t* command;
    uint8_t* memory;
} BotCall;

/* The bot_move of a plug-in that wanders as usual and then does
 * misbehave(const BotCall*). */
#define WANDERER_WITH(misbehave)                                                                                    \
    BOT_EXPORT int32_t BOT_CALL bot_move(int32_t x, int32_t y, int32_t heading, uint32_t size, int32_t last_wall, \
                                         const BotWall* walls, int32_t* command, uint8_t* memory) {              \
        BotCall call;                                                                                            \
        call.number = wander(x, y, command, memory);                                                             \
        call.last_wall = last_wall;                                                                              \
        call.walls = walls;                                                                                      \
        call.command = command;                                                                                  \
        call.memory = memory;                                                                                    \
        (void)heading;                                                                                           \
        (void)size;                                                                                              \
        misbehave(&call);                                                                                        \
        return 0;                                                                                                \
    }

#endif
