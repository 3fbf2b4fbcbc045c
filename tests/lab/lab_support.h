// What the lab's tests share: where they find the lab's programs and the
// test plug-ins, a file's bytes, and the comparison of two rounds' play.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/lab/battle.h"

inline std::string test_plugin(const std::string& name) { return std::string(LAB_PLUGIN_DIR) + "/lib" + name + ".so"; }

// The host beside the lab in the run folder.
inline BattleOptions lab_options() {
    BattleOptions options;
    options.host_path = std::string(ARENA_RUN_DIR) + "/arena-lab-host";
    return options;
}

inline std::vector<uint8_t> file_bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return bytes;
    uint8_t buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(in);
    return bytes;
}

// The same round, as played: everything but the calls' times and what the
// plug-in printed.
inline void expect_same_play(const RoundResult& a, const RoundResult& b) {
    EXPECT_EQ(a.round, b.round);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.ticks, b.ticks);
    EXPECT_EQ(a.fault_tick, b.fault_tick);
    EXPECT_EQ(a.signal, b.signal);
    EXPECT_EQ(a.exit_code, b.exit_code);
    EXPECT_EQ(a.detail, b.detail);
    EXPECT_EQ(a.fault, b.fault);
    EXPECT_EQ(a.hp_lost, b.hp_lost);
    EXPECT_EQ(a.bot_shots, b.bot_shots);
    EXPECT_EQ(a.hits_on_player, b.hits_on_player);
    EXPECT_EQ(a.bot_ticks, b.bot_ticks);
    EXPECT_EQ(a.blocked_bot_ticks, b.blocked_bot_ticks);
    EXPECT_EQ(a.first_in_box_tick, b.first_in_box_tick);
    EXPECT_EQ(a.calls, b.calls);
    EXPECT_EQ(a.odd_commands, b.odd_commands);
}
