#include "sim/world.h"

WorldState world;
std::recursive_mutex world_mutex;
