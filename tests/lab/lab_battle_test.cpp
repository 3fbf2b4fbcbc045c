// The lab against plug-ins that break the contract: each round ends with its
// fault and tick, and the lab goes on; and the figures of a plain battle.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lab_support.h"
#include "sim/world.h"
#include "support/temp_dir.h"
#include "tools/lab/battle.h"
#include "tools/lab/lab_level.h"

namespace {

// Resolves a shipped level by its number from the run folder; a size of 0 keeps the level's own
// player size, and any other value replaces it. A failed lookup is only an expectation, so the
// test goes on with a default LabLevel.
LabLevel shipped_level(int number, uint32_t size = 0) {
    LabLevel level;
    std::string error;
    EXPECT_TRUE(resolve_level(std::to_string(number), ARENA_RUN_DIR, size, level, error)) << error;
    return level;
}

// The outcome and the fault that every round of one plug-in must report.
struct FaultCase {
    const char* plugin;
    RoundOutcome outcome;
    PluginFault fault;
};

// Level 1's one bot asks the plug-in once a tick until it sees the player,
// so the fifth call, where these plug-ins fail, comes in tick 4.
const FaultCase FAULT_CASES[] = {
    {"lab_crash_plugin", RoundOutcome::Crashed, PluginFault::None},
    {"lab_hang_plugin", RoundOutcome::Hung, PluginFault::None},  // asleep in the call
    {"lab_spin_plugin", RoundOutcome::Hung, PluginFault::None},  // busy in the call
    {"lab_past_memory_plugin", RoundOutcome::Corrupting, PluginFault::WroteOutsideMemory},
    {"lab_far_write_plugin", RoundOutcome::Crashed, PluginFault::None},
    {"lab_walls_plugin", RoundOutcome::Corrupting, PluginFault::WroteIntoWalls},
};

// Each plug-in plays two rounds, two of them side by side, with a limit of 100 ticks that is far
// past the fault at tick 4. Both rounds must end the same way, which shows that a fault stays in
// its own round.
TEST(LabBattle, AFaultyPluginEndsOnlyItsRoundsWithTheirTick) {
    const LabLevel level = shipped_level(1);
    BattleOptions options = lab_options();
    options.rounds = 2;
    options.tick_limit = 100;
    options.jobs = 2;
    for (const FaultCase& c : FAULT_CASES) {
        SCOPED_TRACE(c.plugin);
        // test_plugin turns the bare name into LAB_PLUGIN_DIR/lib<name>.so.
        const LevelSummary summary = run_level(test_plugin(c.plugin), level, options);
        ASSERT_EQ(summary.rounds.size(), 2u);
        for (const RoundResult& r : summary.rounds) {
            EXPECT_EQ(r.outcome, c.outcome) << outcome_name(r.outcome) << " " << r.detail;
            EXPECT_EQ(r.fault_tick, 4);
            EXPECT_EQ(r.fault, c.fault);
            // Only crashed rounds are checked for a signal; 11 is SIGSEGV on Linux.
            if (c.outcome == RoundOutcome::Crashed) {
                EXPECT_EQ(r.signal, 11);
            }
        }
    }
}

// One job at a time, and a short limit of 50 ticks, so that a round that is not won stops at the
// limit.
TEST(LabBattle, OddCommandsAreCountedAndTheRoundGoesOn) {
    BattleOptions options = lab_options();
    options.rounds = 2;
    options.tick_limit = 50;
    const LevelSummary summary = run_level(test_plugin("lab_odd_commands_plugin"), shipped_level(1), options);
    ASSERT_EQ(summary.rounds.size(), 2u);
    for (const RoundResult& r : summary.rounds) {
        EXPECT_TRUE(r.outcome == RoundOutcome::TimedOut || r.outcome == RoundOutcome::Won) << outcome_name(r.outcome);
        // For a timed-out round the ticks must equal the limit of 50. For a won round the value is
        // compared with itself, so any tick count passes.
        EXPECT_EQ(r.ticks, r.outcome == RoundOutcome::TimedOut ? 50 : r.ticks);
    }
    EXPECT_GT(summary.odd_commands, 0);
    EXPECT_LT(summary.odd_commands, summary.calls);  // the first four calls are plain
}

// Three paths that are no plug-in: a library without bot_move, a file that does not exist, and a
// text file. For the text file only the start of the message is fixed.
TEST(LabBattle, WhatIsNoPluginFailsToLoadWithTheReason) {
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {test_plugin("lab_no_bot_move"), "it does not export bot_move"},
        {test_plugin("no_such_library"), "cannot load it: No such file or directory"},
        {ARENA_SOURCE_DIR "/README.md", "cannot load it: "},
    };
    for (const auto& c : cases) {
        // probe_plugin loads the path without playing, and reports why the load failed.
        const PluginInfo info = probe_plugin(c.path, lab_options());
        EXPECT_FALSE(info.loaded) << c.path;
        EXPECT_NE(info.load_error.find(c.reason), std::string::npos) << info.load_error;
        // Its rounds are reported, not run.
        BattleOptions options = lab_options();
        options.rounds = 2;
        const LevelSummary summary = run_level(c.path, shipped_level(1), options);
        ASSERT_EQ(summary.rounds.size(), 2u);
        // Both rounds are still listed. The second has index 1, so rounds count from 0, and the
        // summary carries the same load error as the probe.
        EXPECT_EQ(summary.rounds[1].outcome, RoundOutcome::FailedToLoad);
        EXPECT_EQ(summary.rounds[1].round, 1);
        EXPECT_EQ(summary.load_error, info.load_error);
    }
}

// Two runs of the seeded sample, on level 3 with three rounds of up to 400 ticks, must agree round
// by round on everything but timing.
TEST(LabBattle, TheSameSeedRepeatsASeededBattle) {
    BattleOptions options = lab_options();
    options.rounds = 3;
    options.tick_limit = 400;
    const LabLevel level = shipped_level(3);
    const LevelSummary first = run_level(test_plugin("rovbot_seeded"), level, options);
    const LevelSummary again = run_level(test_plugin("rovbot_seeded"), level, options);
    EXPECT_TRUE(first.plugin_seeded);
    ASSERT_EQ(first.rounds.size(), 3u);
    for (size_t i = 0; i < first.rounds.size(); ++i) {
        EXPECT_EQ(first.rounds[i].outcome, again.rounds[i].outcome);
        EXPECT_EQ(first.rounds[i].ticks, again.rounds[i].ticks);
        EXPECT_EQ(first.rounds[i].bot_ticks, again.rounds[i].bot_ticks);
        EXPECT_EQ(first.rounds[i].blocked_bot_ticks, again.rounds[i].blocked_bot_ticks);
        // A shot takes one point at most.
        EXPECT_LE(first.rounds[i].hits_on_player, first.rounds[i].bot_shots);
    }
    EXPECT_GT(first.calls, 0);
    // A positive worst call time shows that calls were timed.
    EXPECT_GT(first.worst_call_ns, 0);
}

// Rounds side by side finish in any order; the results, in the jobs' order,
// and the replays are those of one round after the other.
TEST(LabBattle, RoundsSideBySideGiveWhatRoundsInTurnGive) {
    // TempDir holds both record folders, jobs1 and jobs3, so that the replays of the two runs can
    // be compared byte for byte.
    TempDir dir;
    const std::vector<PluginInfo> plugins{probe_plugin(test_plugin("rovbot_seeded"), lab_options()),
                                          probe_plugin(test_plugin("lab_crash_plugin"), lab_options())};
    const std::vector<LabLevel> levels{shipped_level(2), shipped_level(7)};
    std::vector<RoundJob> jobs;
    for (size_t p = 0; p < plugins.size(); ++p) {
        for (size_t l = 0; l < levels.size(); ++l) {
            // The jobs are ordered plugin, then level, then round, so job index = p*6 + l*3 +
            // round, for 12 jobs in all.
            for (int32_t round = 0; round < 3; ++round) jobs.push_back(RoundJob{p, l, round});
        }
    }
    std::vector<RoundResult> results[2];
    // The same jobs are run one at a time into results[0] and three at a time into results[1].
    for (const int32_t side_by_side : {1, 3}) {
        BattleOptions options = lab_options();
        options.tick_limit = 300;
        options.jobs = side_by_side;
        options.record_dir = dir.path() + "/jobs" + std::to_string(side_by_side);
        std::filesystem::create_directory(options.record_dir);
        // run_rounds returns its results in the order of the jobs, not in the order in which the
        // rounds finish.
        results[side_by_side == 1 ? 0 : 1] = run_rounds(plugins, levels, jobs, options, nullptr, nullptr);
    }
    ASSERT_EQ(results[0].size(), jobs.size());
    ASSERT_EQ(results[1].size(), jobs.size());
    for (size_t j = 0; j < jobs.size(); ++j) {
        SCOPED_TRACE("job " + std::to_string(j));
        EXPECT_EQ(results[0][j].round, jobs[j].round);
        expect_same_play(results[0][j], results[1][j]);
        // Called with an empty folder, replay_file_name gives the part of the path that both
        // record folders share.
        const std::string name =
            replay_file_name("", plugins[jobs[j].plugin].path, levels[jobs[j].level].label, jobs[j].round);
        const std::vector<uint8_t> one = file_bytes(dir.path() + "/jobs1" + name);
        EXPECT_FALSE(one.empty()) << name;
        EXPECT_EQ(one, file_bytes(dir.path() + "/jobs3" + name)) << name;
    }
    // Job 9 = 1*6 + 1*3 + 0: the crash plug-in on level 7, round 0.
    EXPECT_EQ(results[0][9].outcome, RoundOutcome::Crashed);
}

// Level 0 starts at 15 and each level adds 1, so level 10 gives 25; an override of 30 replaces
// level 4's size.
TEST(LabLevels, AStraightRunGrowsThePlayerByOneALevelUpTo25) {
    const struct {
        int level;
        uint32_t size_override;
        uint32_t expected;
    } cases[] = {{0, 0, 15}, {1, 0, 16}, {5, 0, 20}, {10, 0, 25}, {4, 30, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(shipped_level(c.level, c.size_override).player_size, c.expected) << "level " << c.level;
    }
    // A level's source is packed on the way in and keeps its own size.
    LabLevel level;
    std::string error;
    // A level file's path resolves as well as a number. Its player size of 17 is the file's own,
    // since no override is given.
    ASSERT_TRUE(resolve_level(ARENA_SOURCE_DIR "/data/levels/level2.txt", ARENA_RUN_DIR, 0, level, error)) << error;
    EXPECT_EQ(level.player_size, 17u);
    // start_lab_level loads the level into the global world. A last_actor of 2 means three actors:
    // the player and two others.
    ASSERT_TRUE(start_lab_level(level, error)) << error;
    EXPECT_EQ(world.GameState, PLAYING);
    EXPECT_EQ(world.last_actor, 2);
    // A missing file fails to resolve, and the error says that it cannot be read.
    EXPECT_FALSE(resolve_level("no/such/level.txt", ARENA_RUN_DIR, 0, level, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
