/*
 * Defines the single world record and its lock, and range checks for indices read from it.
 */
#include "sim/world.h"

#include <algorithm>

WorldState world;
std::recursive_mutex world_mutex;

int32_t list_button_count() { return std::clamp(world.button_count, 0, BUTTON_TABLE_SIZE); }

bool player_slot_valid() { return world.player_index >= 0 && world.player_index < ACTOR_TABLE_SIZE; }
