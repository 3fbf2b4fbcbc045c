// The lab against plug-ins that break the contract: each round ends with its
// fault and tick, and the lab goes on; and the figures of a plain battle.
#include <gtest/gtest.h>

#include <string>

#include "tools/lab/battle.h"
#include "tools/lab/lab_level.h"
#include "sim/world.h"
#include "tools/lab/plugin_host.h"

namespace {

std::string plugin_path(const std::string& name) { return std::string(LAB_PLUGIN_DIR) + "/lib" + name + ".so"; }

LabLevel shipped_level(int number, uint32_t size = 0) {
    LabLevel level;
    std::string error;
    EXPECT_TRUE(resolve_level(std::to_string(number), ARENA_RUN_DIR, size, level, error)) << error;
    return level;
}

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

TEST(LabBattle, AFaultyPluginEndsOnlyItsRoundsWithTheirTick) {
    const LabLevel level = shipped_level(1);
    BattleOptions options;
    options.rounds = 2;
    options.tick_limit = 100;
    for (const FaultCase& c : FAULT_CASES) {
        SCOPED_TRACE(c.plugin);
        LoadedPlugin plugin;
        std::string error;
        ASSERT_TRUE(load_plugin(plugin_path(c.plugin), plugin, error)) << error;
        const LevelSummary summary = run_level(plugin, level, options, nullptr, nullptr);
        ASSERT_EQ(summary.rounds.size(), 2u);
        for (const RoundResult& r : summary.rounds) {
            EXPECT_EQ(r.outcome, c.outcome) << outcome_name(r.outcome);
            EXPECT_EQ(r.fault_tick, 4);
            EXPECT_EQ(r.fault, c.fault);
            if (c.outcome == RoundOutcome::Crashed) {
                EXPECT_EQ(r.signal, 11);
            }
        }
        unload_plugin(plugin);
    }
}

TEST(LabBattle, OddCommandsAreCountedAndTheRoundGoesOn) {
    LoadedPlugin plugin;
    std::string error;
    ASSERT_TRUE(load_plugin(plugin_path("lab_odd_commands_plugin"), plugin, error)) << error;
    BattleOptions options;
    options.rounds = 2;
    options.tick_limit = 50;
    const LevelSummary summary = run_level(plugin, shipped_level(1), options, nullptr, nullptr);
    ASSERT_EQ(summary.rounds.size(), 2u);
    for (const RoundResult& r : summary.rounds) {
        EXPECT_TRUE(r.outcome == RoundOutcome::TimedOut || r.outcome == RoundOutcome::Won) << outcome_name(r.outcome);
        EXPECT_EQ(r.ticks, r.outcome == RoundOutcome::TimedOut ? 50 : r.ticks);
    }
    EXPECT_GT(summary.odd_commands, 0);
    EXPECT_LT(summary.odd_commands, summary.calls);  // the first four calls are plain
    unload_plugin(plugin);
}

TEST(LabBattle, LoadingRefusesWhatIsNoPlugin) {
    LoadedPlugin plugin;
    std::string error;
    EXPECT_FALSE(load_plugin(plugin_path("lab_no_bot_move"), plugin, error));
    EXPECT_NE(error.find("does not export bot_move"), std::string::npos) << error;
    EXPECT_FALSE(load_plugin(plugin_path("no_such_library"), plugin, error));
    EXPECT_NE(error.find("cannot load the plug-in"), std::string::npos) << error;
}

TEST(LabBattle, TheSameSeedRepeatsASeededBattle) {
    LoadedPlugin plugin;
    std::string error;
    ASSERT_TRUE(load_plugin(plugin_path("rovbot_seeded"), plugin, error)) << error;
    ASSERT_NE(plugin.seed, nullptr);
    BattleOptions options;
    options.rounds = 3;
    options.tick_limit = 400;
    const LabLevel level = shipped_level(3);
    const LevelSummary first = run_level(plugin, level, options, nullptr, nullptr);
    const LevelSummary again = run_level(plugin, level, options, nullptr, nullptr);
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
    EXPECT_GT(first.worst_call_ns, 0);
    unload_plugin(plugin);
}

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
    ASSERT_TRUE(resolve_level(ARENA_SOURCE_DIR "/data/levels/level2.txt", ARENA_RUN_DIR, 0, level, error)) << error;
    EXPECT_EQ(level.player_size, 17u);
    ASSERT_TRUE(start_lab_level(level, error)) << error;
    EXPECT_EQ(world.GameState, PLAYING);
    EXPECT_EQ(world.last_actor, 2);
    EXPECT_FALSE(resolve_level("no/such/level.txt", ARENA_RUN_DIR, 0, level, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
