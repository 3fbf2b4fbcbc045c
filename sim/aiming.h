// The aiming phase of the tick: bots that see the player turn towards it and
// fire when lined up; the others ask the bot plug-in where to wander.
#pragma once

void RunAimingPhase();
