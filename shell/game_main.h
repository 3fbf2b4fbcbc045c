// The program's body: start-up, the main loop and the end, on whichever
// platform back end the program is linked with. main() of the game is
// RunGame(); tests run the same pieces on the headless back end.
#pragma once

#include <cstdint>

// Everything from the log to GameInit: the log (emptied, "start log"), the
// plug-in's check, the font from "font_1.dat", the window, the devices. True
// when the game can run. False at the first step that failed: a missing
// font has shown its message box and leaves the log at "start log", what
// was made so far left to the end of the process; any other failure is
// named in a message box and the log, and the game is shut down (the log
// ends as usual).
bool StartGame();

// One pass of the main loop: takes at most one message and dispatches it,
// then draws a frame (none once the game is quitting), whether or not a
// message came, then waits for the next message or the display's next
// refresh (at once when a message is waiting). Returns true, with the quit message's code in exit_code,
// when the quit message was taken instead; no frame is drawn then.
bool MainLoopPass(int32_t* exit_code);

// After a StartGame that succeeded: passes until the quit message, then
// GameShutdown. Returns the quit message's code.
int32_t RunStartedGame();

// The whole game: StartGame, passes until the quit message, GameShutdown.
// Returns the program's exit code: EXIT_START_FAILED after a failed start,
// else the quit message's code.
int32_t RunGame();

struct GameOptions;

// What the program does before the game starts: the options (--help and
// --version answered, a bad command line refused), the settings file (written
// with its defaults when there is none), the language, the display, the
// keys, the mouse, the plug-in and the level asked for. Returns
// PROGRAM_GOES_ON when the game is to start, else the exit code.
constexpr int32_t PROGRAM_GOES_ON = -1;
int32_t PrepareGameProgram(int argc, const char* const* argv, GameOptions& options);

// StartGame, then the level the options ask for, if any. False when the
// start failed.
bool StartPreparedGame(const GameOptions& options);

// The whole program as started from a command line (argv[0] the program):
// the options, the settings file, the language, a level named at start,
// then the game. Returns the program's exit code: 2 for a command line it
// does not take (nothing shown), 1 for a start that failed.
int32_t RunGameProgram(int argc, const char* const* argv);
