// Loading the largest level the format allows (101 actors, 101 walls, a
// full text block), as the game does between two levels.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "flow/level_loader.h"
#include "sim/world.h"

namespace {

// Builds the level text in memory: a header, 101 actor records (j runs 0 to 100), 101 wall
// records, a portal and 25 text lines of 76 characters each, with every line ended by CR LF.
std::string largest_level() {
    std::string text = "MH103\r\nam\r\n0\r\nnp\r\n100\r\nnw\r\n100\r\npjs\r\n";
    for (int j = 0; j <= 100; ++j) {
        // Only the first field varies: x = 20 + 5j, so the records run from 20 to 520 and no two
        // share a value.
        text += "p-j\r\n" + std::to_string(20 + j * 5) + "\r\n240\r\n90\r\n4\r\n10\r\n150\r\n";
    }
    text += "walls\r\n";
    for (int j = 0; j <= 100; ++j) {
        // Each wall is two pixels wide at 6j, so the last one (j = 100) spans 600 to 602.
        text += "cw-al\r\n" + std::to_string(j * 6) + "\r\n" + std::to_string(j * 6 + 2) + "\r\n10\r\n40\r\n";
    }
    text += "portal\r\n600\r\n639\r\n200\r\n280\r\nnazur\r\n";
    for (int i = 0; i < 25; ++i) text += std::string(76, 't') + "\r\n";
    text += "theend\r\n";
    // Every byte is XORed with 0x0F before it is written, and the check below shows load_level
    // accepts the result.
    for (char& c : text) c = static_cast<char>(c ^ 0x0F);
    return text;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    char dir[] = "/tmp/arena-bench-XXXXXX";
    // mkdtemp fills in the six X's; the chdir makes the relative name level1.dat land in that
    // fresh directory.
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::ofstream("level1.dat", std::ios::binary) << largest_level();
    // One untimed load first, so a text the loader rejects is reported rather than timed.
    if (load_level("level1.dat", world.actors, world.player_index, world.last_actor,
                   world.last_wall, world.walls, world.portal, world.level_text) != 0) {
        state.SkipWithError("the level does not load");
    }
    for (auto _ : state) {
        const int32_t result = load_level("level1.dat", world.actors, world.player_index,
                                          world.last_actor, world.last_wall, world.walls,
                                          world.portal, world.level_text);
        // Keeps the call's result alive so the load cannot be optimised away.
        benchmark::DoNotOptimize(result);
    }
    // The file goes first, because rmdir only removes an empty directory.
    std::remove("level1.dat");
    rmdir(dir);
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
