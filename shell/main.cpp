// The game program: everything happens in RunGame. Started with
// "--record FILE", it also records the session as a replay file; other
// arguments it leaves alone, as it always has.
#include <cstdio>
#include <cstring>

#include "shell/game_main.h"
#include "shell/session_record.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--record") != 0) return RunGame();
    if (argc < 3 || argv[2][0] == '\0') {
        std::fprintf(stderr, "Usage: arena [--record FILE]\n");
        return 2;
    }
    if (!StartSessionRecording(argv[2])) return 1;
    const int code = RunGame();
    return FinishSessionRecording() ? code : 1;
}
