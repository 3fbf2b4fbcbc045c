#include "sim/shots.h"

// Shots come with the fight; until then nobody fires.
void RunShotPhase() {}
