// Frame composition against the memory floor: every frame clears and copies
// 614,400 bytes whatever it shows, so each screen is reported as a ratio to
// that floor, measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_world.h"
#include "flow/buttons.h"
#include "flow/compose_frame.h"
#include "flow/menu_field.h"
#include "render/font.h"
#include "render/frame.h"
#include "render/pages.h"
#include "render/raster.h"
#include "render/text.h"
#include "shell/globals.h"
#include "sim/geometry.h"
#include "sim/world.h"
#include "support/help_text.h"
#include "support/synthetic_font.h"

namespace {

// Both buffers hold FRAME_BYTES; surface is only the destination of the floor's copy.
std::vector<uint8_t> frame(FRAME_BYTES);
std::vector<uint8_t> surface(FRAME_BYTES);

// The fixed seed gives every run the same 50001 dots. Taking the remainder by SCREEN_WIDTH - 1 and
// SCREEN_HEIGHT - 1 keeps x and y off the last column and row, and repeated draws can hit the same
// cell.
void scatter_menu_dots() {
    std::srand(12345);
    for (int i = 0; i < 50001; ++i) {
        const int x = std::rand() % (SCREEN_WIDTH - 1);
        const int y = std::rand() % (SCREEN_HEIGHT - 1);
        world.menu_grid[y * SCREEN_WIDTH + x] = 1;
    }
}

// The floor is one clear of the frame plus a row-by-row copy of SCREEN_HEIGHT rows of FRAME_PITCH
// bytes. ClobberMemory after each half stops the stores from being dropped as unused.
void BM_MemoryFloor(benchmark::State& state) {
    for (auto _ : state) {
        std::memset(frame.data(), 0, FRAME_BYTES);
        benchmark::ClobberMemory();
        for (int r = 0; r < SCREEN_HEIGHT; ++r) {
            std::memcpy(surface.data() + r * FRAME_PITCH, frame.data() + r * FRAME_PITCH, FRAME_PITCH);
        }
        benchmark::ClobberMemory();
    }
}

void BM_ComposePlayMaxLoad(benchmark::State& state) {
    build_max_load_world();
    give_every_actor_a_shot();
    for (auto _ : state) {
        ComposeFrame(frame.data(), 0);
        world.actors[world.player_index].heading = 30;  // the mouse turns nothing
        benchmark::ClobberMemory();
    }
}

void BM_ComposeMenu(benchmark::State& state) {
    // Each screen starts from a fresh WorldState, so nothing left by an earlier benchmark changes
    // what is drawn.
    world = WorldState{};
    scatter_menu_dots();
    set_up_screen_buttons();
    world.GameState = MENU;
    for (auto _ : state) {
        ComposeFrame(frame.data(), 0);
        benchmark::ClobberMemory();
    }
}

void BM_ComposeHelp(benchmark::State& state) {
    world = WorldState{};
    set_up_screen_buttons();
    std::vector<HelpLine> lines;
    for (int k = 0; k < 200; ++k) {
        std::string text;
        for (int c = 0; c < 77; ++c) text += static_cast<char>(0xC0 + (k + c) % 64);
        lines.push_back({text});
    }
    fill_help_text(lines, 100);  // mid-line: cut top and bottom lines
    world.GameState = HELP;
    for (auto _ : state) {
        ComposeFrame(frame.data(), 0);
        benchmark::ClobberMemory();
    }
}

void BM_StepMenuGrid(benchmark::State& state) {
    world = WorldState{};
    scatter_menu_dots();
    // Reseeding after the scatter means any later rand() draws follow the same sequence in every
    // run.
    std::srand(777);
    world.menu_anim_counter = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        StepMenuGrid();
        benchmark::ClobberMemory();
    }
}

// Seven repetitions with aggregates only, so a median row exists for RatioReporter to collect.
constexpr int REPETITIONS = 7;
BENCHMARK(BM_MemoryFloor)->Unit(benchmark::kMicrosecond)->Repetitions(REPETITIONS)->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposePlayMaxLoad)->Unit(benchmark::kMicrosecond)->Repetitions(REPETITIONS)->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposeMenu)->Unit(benchmark::kMicrosecond)->Repetitions(REPETITIONS)->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposeHelp)->Unit(benchmark::kMicrosecond)->Repetitions(REPETITIONS)->ReportAggregatesOnly(true);
// Argument: menu_anim_counter; 0 runs the slide pass too (one step in 51).
BENCHMARK(BM_StepMenuGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(REPETITIONS)->ReportAggregatesOnly(true);

// Prints the usual table, and keeps the medians of every benchmark, wall
// clock and processor time, for the ratios printed at the end. On a busy
// machine the processor time is the steadier of the two.
struct Median {
    double real = 0.0;
    double cpu = 0.0;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps only the median rows, keyed by the function name plus "/" and the argument, such as
    // BM_StepMenuGrid/1. Dividing by the unit's multiplier turns the reported times into seconds.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string args = run.run_name.args.empty() ? "" : "/" + run.run_name.args;
            medians[run.run_name.function_name + args] = {run.GetAdjustedRealTime() / unit,
                                                          run.GetAdjustedCPUTime() / unit};
        }
    }
    std::map<std::string, Median> medians;
};

// The font is made up and written to a temporary directory.
BitmapFont* load_font() {
    // On a failed mkdtemp or chdir this returns nullptr, and game_font stays null for every
    // benchmark.
    char dir[] = "/tmp/arena-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return nullptr;
    write_synthetic_font("font_1.dat");
    auto* font = new BitmapFont("font_1.dat");
    std::remove("font_1.dat");
    rmdir(dir);
    return font;
}

}  // namespace

int main(int argc, char** argv) {
    game_font = load_font();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto floor = reporter.medians.find("BM_MemoryFloor");
    // Ratios are printed only when the floor has a positive median for both clocks, so no division
    // is by zero; the floor's own row shows 1.00x.
    if (floor != reporter.medians.end() && floor->second.real > 0 && floor->second.cpu > 0) {
        const Median f = floor->second;
        std::printf("\nMedians as ratios to the memory floor (target: every screen within 4x)\n");
        std::printf("  %-26s %10s %7s %10s %7s\n", "", "wall us", "ratio", "cpu us", "ratio");
        // The map runs in name order, and the stored seconds are printed as microseconds (times
        // 1e6).
        for (const auto& [name, m] : reporter.medians) {
            std::printf("  %-26s %10.1f %6.2fx %10.1f %6.2fx\n", name.c_str(), m.real * 1e6, m.real / f.real,
                        m.cpu * 1e6, m.cpu / f.cpu);
        }
    }
    for (const auto& [name, m] : reporter.medians) {
        // rfind at position 0 is a prefix test, so it matches both the /1 and /0 runs, checked
        // against 2e-3 s, that is 2 ms.
        if (name.rfind("BM_StepMenuGrid", 0) == 0) {
            std::printf("  %-26s %s the 2 ms target\n", name.c_str(), m.real < 2e-3 ? "within" : "OVER");
        }
    }
    delete game_font;
    game_font = nullptr;
    return 0;
}
