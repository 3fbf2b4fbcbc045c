// The game program on Linux: everything happens in RunGameProgram.
#include "shell/game_main.h"

int main(int argc, char** argv) { return RunGameProgram(argc, argv); }
