// The shot phase of the tick: firing, cutting the ray at the border, walls
// and the first actor outline, and the damage it does.
#pragma once

void RunShotPhase();
