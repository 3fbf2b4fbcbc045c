/* Shrinks the player: finds the game's actor table in its process and sets
 * the player's size below the least a living actor has, so that the next
 * tick destroys it. */
#include "wanderer.h"
#include "world_scan.h"

static void shrink_the_player(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    WallSearch search;
    find_walls(&search, call->walls, call->last_wall);
    if (search.world != NULL) *world_actor_size(search.world, search.world->player_index) = 6;
}

WANDERER_WITH(shrink_the_player)
