// What the browser's program entry needs of the web back end beyond the
// platform layer: the page calls the program once per display frame, not
// the other way round.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// A pass of the main loop: true, with the exit code, once the game quits.
using MainLoopPassFunction = bool (*)(int32_t* exit_code);
// What ends the game once it has quit (its shutdown), given the exit code.
using GameEndFunction = void (*)(int32_t exit_code);

// Runs one pass at once, so that the first frame is drawn before any tick,
// then hands the loop to the browser: at each of its display frames, passes
// run until no message waits. When a pass says the game quit, the loop
// stops, end runs and the page hears that the game ended.
void WebRunPerDisplayFrame(MainLoopPassFunction pass, GameEndFunction end);

// Tells the page that the game ended with this exit code (also a start that
// failed).
void WebTellPageGameEnded(int32_t exit_code);

// Stops every timer of the back end (the page leaving a game behind).
void KillEveryTimer();

// Timer calls made so far, for the page's figures.
uint32_t TicksRun();

// The sample plug-in's bot_move once PlatformBotPluginBound has bound it,
// else null.
PluginEntry WebSamplePluginEntry();
