// The game program: everything happens in RunGame.
#include "shell/game_main.h"

int main() { return RunGame(); }
