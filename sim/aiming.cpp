#include "sim/aiming.h"

// Aiming comes with the fight; until then bots keep their heading and speed.
void RunAimingPhase() {}
