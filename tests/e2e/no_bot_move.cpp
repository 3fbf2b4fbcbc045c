// A library named like the plug-in that does not export bot_move: the game
// must refuse to start with it.
extern "C" int not_bot_move();
extern "C" int not_bot_move() { return 4; }
