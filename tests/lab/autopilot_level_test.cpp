// Every shipped level can be won: the autopilot, at the size a straight run
// brings, against the sample plug-in's own code (seeded, so that the result
// repeats), wins at least 16 rounds of 20 within the tick limit.
#include <gtest/gtest.h>

#include <string>

#include "tools/lab/battle.h"
#include "tools/lab/lab_level.h"
#include "lab_support.h"
#include "tools/lab/report.h"

namespace {

constexpr int32_t ROUNDS = 20;
constexpr int32_t WINS_NEEDED = 16;

class AutopilotWins : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotWins, AtLeast16Of20RoundsAgainstTheSample) {
    std::string error;
    LabLevel level;
    ASSERT_TRUE(resolve_level(std::to_string(GetParam()), ARENA_RUN_DIR, 0, level, error)) << error;
    BattleOptions options = lab_options();
    options.rounds = ROUNDS;
    options.seed = 20;
    // Generous: these rounds measure the pilot, not the plug-in's speed.
    options.call_limit_ms = 5000;
    const LevelSummary summary = run_level(test_plugin("rovbot_seeded"), level, options);
    const LevelFigures f = figures_of(summary);
    std::string outcomes;
    for (const RoundResult& r : summary.rounds) {
        outcomes += std::string(outcome_name(r.outcome)) + " " + std::to_string(r.ticks) + "; ";
    }
    EXPECT_GE(f.wins, WINS_NEEDED) << outcomes;
    std::printf("level %d, size %u: %d of %d won, median %.0f ticks, %.1f hit points lost a round\n", GetParam(),
                level.player_size, f.wins, f.rounds, f.median_win_ticks, f.mean_hp_lost);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotWins, ::testing::Range(0, 11),
                         [](const ::testing::TestParamInfo<int>& level) { return "level" + std::to_string(level.param); });

}  // namespace
