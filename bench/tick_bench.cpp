// One tick at the maximum load the game allows.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_world.h"
#include "sim/tick.h"
#include "sim/world.h"

namespace {

void BM_SimulationTickMaxLoad(benchmark::State& state) {
    build_max_load_world();
    static Actor start[ACTOR_TABLE_SIZE];
    std::memcpy(start, world.actors, sizeof start);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(world.actors, start, sizeof start);
        world.last_actor = 100;
        world.player_index = 0;
        world.GameState = PLAYING;
        state.ResumeTiming();
        SimulationTick(0, 0, 0, 0, 0);
    }
}
BENCHMARK(BM_SimulationTickMaxLoad)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
