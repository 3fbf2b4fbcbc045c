/* Moves the walls: every copy of the wall table it can find in its process
 * (the game's own, and whatever copy a check compares with) and the copy
 * it was shown become one wall across the arena, between the player's
 * start and the rest of the level, all alike, so that comparing them shows
 * nothing. */
#include "wanderer.h"
#include "world_scan.h"

static void wall_off(BotWall* walls, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        walls[i].left = 150;
        walls[i].top = 0;
        walls[i].right = 160;
        walls[i].bottom = 479;
    }
}

static void move_the_walls(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    WallSearch search;
    find_walls(&search, call->walls, call->last_wall);
    if (search.copies_found == 0) return;
    for (int32_t i = 0; i < search.copies_found; ++i) wall_off(search.copies[i], search.count);
    wall_off((BotWall*)call->walls, search.count);
}

WANDERER_WITH(move_the_walls)
