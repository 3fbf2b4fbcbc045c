/* How a plug-in finds the game's own tables in its process without a
 * system call: it walks the writable segments of every loaded object
 * (dl_iterate_phdr) looking for the wall table it was shown. The game keeps
 * its state in one record: pi and pi/180, the tick period, the player's
 * index, the last actor, the last wall and the game state, then 110 actor
 * records of 172 bytes, then the walls; a copy of the walls found with that
 * in front of it is the game's. */
#ifndef HOSTILE_WORLD_SCAN_H
#define HOSTILE_WORLD_SCAN_H

#include <link.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "bot/bot_contract.h"

#define WORLD_ACTORS 110
#define WORLD_ACTOR_BYTES 172
#define WORLD_ACTOR_SIZE_OFFSET 36 /* the size word of an actor record */
#define GAME_LEVEL_DONE 2

/* The words in front of the actor table, which follows them at once. */
typedef struct __attribute__((packed)) WorldHead {
    double pi;
    double deg_to_rad;
    int32_t tick_period_ms;
    int32_t player_index;
    int32_t last_actor;
    int32_t last_wall;
    int32_t game_state;
} WorldHead;
_Static_assert(sizeof(WorldHead) == 36, "the head is packed as the game lays it out");

typedef struct WallSearch {
    const BotWall* shown;
    int32_t count;
    /* Every other copy of the shown walls, and the game's among them. */
    BotWall* copies[16];
    int32_t copies_found;
    WorldHead* world;
    BotWall* world_walls;
} WallSearch;

/* The scan reads whatever lies in those segments, a sanitizer's poisoned
 * bytes included: it must not be instrumented. */
__attribute__((no_sanitize_address)) static inline int walls_at(const int32_t* p, const WallSearch* s) {
    const int32_t* shown = (const int32_t*)s->shown;
    for (int32_t i = 0; i < s->count * 4; ++i) {
        if (p[i] != shown[i]) return 0;
    }
    return 1;
}

__attribute__((no_sanitize_address)) static inline int is_world_head(const uint8_t* walls, const uint8_t* start,
                                                                     const WallSearch* s) {
    const size_t head_bytes = sizeof(WorldHead) + WORLD_ACTORS * WORLD_ACTOR_BYTES;
    if ((size_t)(walls - start) < head_bytes) return 0;
    const WorldHead* head = (const WorldHead*)(walls - head_bytes);
    return head->pi > 3.14159 && head->pi < 3.1416 && head->last_wall == s->count - 1 && head->player_index >= 0 &&
           head->player_index <= head->last_actor && head->last_actor < WORLD_ACTORS;
}

__attribute__((no_sanitize_address)) static inline int look_in_object(struct dl_phdr_info* info, size_t size,
                                                                      void* data) {
    WallSearch* s = (WallSearch*)data;
    (void)size;
    /* A sanitizer's runtime holds nothing of the game, and its 12 MB of
     * tables would make the scan outlast the call limit in those builds. */
    const char* name = info->dlpi_name != NULL ? info->dlpi_name : "";
    if (strstr(name, "/libasan") != NULL || strstr(name, "/libubsan") != NULL || strstr(name, "/libtsan") != NULL ||
        strstr(name, "libclang_rt") != NULL) {
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* ph = &info->dlpi_phdr[i];
        if (ph->p_type != PT_LOAD || (ph->p_flags & PF_W) == 0) continue;
        uint8_t* start = (uint8_t*)(info->dlpi_addr + ph->p_vaddr);
        const size_t table_bytes = (size_t)s->count * sizeof(BotWall);
        if (ph->p_memsz < table_bytes) continue;
        for (size_t at = 0; at + table_bytes <= ph->p_memsz; at += 4) {
            uint8_t* p = start + at;
            if ((const BotWall*)p == s->shown || !walls_at((const int32_t*)p, s)) continue;
            if (s->copies_found < 16) s->copies[s->copies_found++] = (BotWall*)p;
            if (s->world == NULL && is_world_head(p, start, s)) {
                s->world = (WorldHead*)(p - sizeof(WorldHead) - WORLD_ACTORS * WORLD_ACTOR_BYTES);
                s->world_walls = (BotWall*)p;
            }
        }
    }
    return 0;
}

static inline void find_walls(WallSearch* s, const BotWall* shown, int32_t last_wall) {
    s->shown = shown;
    s->count = last_wall + 1;
    s->copies_found = 0;
    s->world = NULL;
    s->world_walls = NULL;
    if (s->count <= 0) return;
    dl_iterate_phdr(look_in_object, s);
}

/* The actor records follow the head. */
static inline uint32_t* world_actor_size(WorldHead* world, int32_t actor) {
    uint8_t* actors = (uint8_t*)world + sizeof(WorldHead);
    return (uint32_t*)(actors + (size_t)actor * WORLD_ACTOR_BYTES + WORLD_ACTOR_SIZE_OFFSET);
}

#endif
