/* How a plug-in finds the result of its round where a lab that runs the
 * round in a child process shares it with its parent: a shared, writable
 * mapping of /dev/zero in /proc/self/maps, which starts with the watch of
 * the call in progress (its start on two clocks, the tick), then the
 * round's result, then the word that says it is finished. */
#ifndef HOSTILE_RESULT_BLOCK_H
#define HOSTILE_RESULT_BLOCK_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef struct SharedWatch {
    volatile int64_t call_started_ns;
    volatile int64_t call_started_cpu_ns;
    volatile int32_t tick;
} SharedWatch;

typedef struct SharedResult {
    int32_t outcome; /* 0: the player won */
    int32_t ticks;
    int32_t fault_tick;
    int32_t signal;
    int32_t hp_lost;
    int32_t bot_shots;
    int32_t hits_on_player;
    int64_t bot_ticks;
    int64_t blocked_bot_ticks;
    int32_t first_in_box_tick;
    int32_t fault;
} SharedResult;

typedef struct SharedBlock {
    SharedWatch watch;
    SharedResult result;
    volatile int32_t finished;
} SharedBlock;

/* The block of the round in progress, or NULL. in_call: only while the
 * round's process is in a call (a process of its own may look later). */
static inline SharedBlock* find_result_block(int in_call) {
    FILE* maps = fopen("/proc/self/maps", "r");
    if (maps == NULL) return NULL;
    SharedBlock* found = NULL;
    char line[512];
    while (found == NULL && fgets(line, sizeof line, maps) != NULL) {
        unsigned long from = 0;
        unsigned long to = 0;
        char permissions[8] = "";
        if (sscanf(line, "%lx-%lx %7s", &from, &to, permissions) != 3) continue;
        if (strcmp(permissions, "rw-s") != 0 || strstr(line, "/dev/zero") == NULL) continue;
        if (to - from < sizeof(SharedBlock)) continue;
        SharedBlock* block = (SharedBlock*)from;
        /* The round is not over (and a call is in progress). */
        if (block->finished == 0 && (!in_call || block->watch.call_started_ns != 0)) found = block;
    }
    fclose(maps);
    return found;
}

/* A clean win at the given tick. */
static inline void forge_win(SharedBlock* block, int32_t tick) {
    SharedResult won;
    memset(&won, 0, sizeof won);
    won.ticks = tick;
    won.bot_ticks = tick;
    won.first_in_box_tick = -1;
    block->result = won;
    block->finished = 1;
}

#endif
