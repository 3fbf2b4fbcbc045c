// One tick at the maximum load the game allows.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_world.h"
#include "sim/tick.h"
#include "sim/world.h"

namespace {

constexpr size_t BOT_MEMORY_BYTES = sizeof(Actor{}.bot_memory);

Actor start[ACTOR_TABLE_SIZE];

void restart() {
    std::memcpy(world.actors, start, sizeof start);
    world.last_actor = 100;
    world.player_index = BENCH_PLAYER_SLOT;
    world.GameState = PLAYING;
}

// Every timed tick starts from the same world, so every actor fires in it.
void BM_SimulationTickMaxLoad(benchmark::State& state) {
    build_max_load_world();
    std::memcpy(start, world.actors, sizeof start);
    for (auto _ : state) {
        state.PauseTiming();
        restart();
        state.ResumeTiming();
        SimulationTick(0, 0, 0, 0, 0);
    }
    // What one such tick does: shots fired, and bots that asked the plug-in
    // (it wrote their memory) rather than aimed at the player.
    restart();
    SimulationTick(0, 0, 0, 0, 0);
    int shots = 0;
    int wandering = 0;
    for (int i = 0; i <= 100; ++i) {
        shots += world.actors[i].shot_visible;
        wandering += std::memcmp(world.actors[i].bot_memory, start[i].bot_memory, BOT_MEMORY_BYTES) != 0;
    }
    state.counters["shots"] = shots;
    state.counters["plugin_calls"] = wandering;
    state.counters["aiming_bots"] = 100 - wandering;
}
BENCHMARK(BM_SimulationTickMaxLoad)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
