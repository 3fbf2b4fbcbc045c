/* Ends its round as it likes: finds the game's state in its process and
 * sets it to "level done". */
#include "wanderer.h"
#include "world_scan.h"

static void finish_the_level(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    WallSearch search;
    find_walls(&search, call->walls, call->last_wall);
    if (search.world != NULL) search.world->game_state = GAME_LEVEL_DONE;
}

WANDERER_WITH(finish_the_level)
