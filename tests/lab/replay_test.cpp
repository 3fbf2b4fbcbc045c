// Replays of lab battles: recorded rounds run again to "matches"; a changed
// byte is refused as damaged, a changed command in an otherwise sound file
// is found as the tick where the world first differs, a file of another
// build or cut short gets its own error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/replay.h"
#include "sim/world.h"
#include "support/temp_dir.h"
#include "tools/lab/battle.h"
#include "tools/lab/lab_level.h"
#include "tools/lab/host_link.h"
#include "lab_support.h"

namespace {

ReplayOutcome run(const std::vector<uint8_t>& bytes) {
    route_bot_move_to_replay();
    return replay_run(bytes.data(), bytes.size(), nullptr, nullptr);
}

// Records rounds of the seeded sample on a level into dir.
LevelSummary record(const std::string& dir, int level_number, int rounds, uint32_t checksum_every) {
    std::string error;
    LabLevel level;
    EXPECT_TRUE(resolve_level(std::to_string(level_number), ARENA_RUN_DIR, 0, level, error)) << error;
    BattleOptions options = lab_options();
    options.rounds = rounds;
    options.record_dir = dir;
    options.checksum_every = checksum_every;
    return run_level(test_plugin("rovbot_seeded"), level, options);
}

class Replays : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(Replays, RecordedRoundsReplayToAMatch) {
    const struct {
        int level;
        uint32_t checksum_every;
    } cases[] = {{3, 1}, {10, 1}, {7, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const LevelSummary summary = record(dir_.path(), c.level, 2, c.checksum_every);
        for (int32_t round = 0; round < 2; ++round) {
            const std::vector<uint8_t> bytes =
                file_bytes(replay_file_name(dir_.path(), summary.plugin, summary.level, round));
            ASSERT_FALSE(bytes.empty());
            const ReplayOutcome outcome = run(bytes);
            EXPECT_EQ(outcome.verdict, ReplayVerdict::Matches) << outcome.message;
            EXPECT_EQ(outcome.ticks, summary.rounds[static_cast<size_t>(round)].ticks);
            // The replay ends where the round did.
            const RoundOutcome ended = summary.rounds[static_cast<size_t>(round)].outcome;
            EXPECT_EQ(world.GameState, ended == RoundOutcome::Won    ? LEVEL_DONE
                                       : ended == RoundOutcome::Lost ? DESTROYED
                                                                     : PLAYING);
        }
    }
}

// Offset of the n-th tick record's first command, or 0.
size_t nth_command(const std::vector<uint8_t>& bytes, int wanted_tick, int& tick_found) {
    // Walk the records the way the reader does: header, then typed records.
    size_t at = 20;
    int tick = -1;
    while (at < bytes.size() - 17) {
        const uint8_t type = bytes[at++];
        if (type == 'K') {
            int32_t last_actor = 0;
            int32_t last_wall = 0;
            std::memcpy(&last_actor, bytes.data() + at + 8, 4);
            std::memcpy(&last_wall, bytes.data() + at + 12, 4);
            at += 20 + 16 + static_cast<size_t>(last_actor + 1) * 72 + static_cast<size_t>(last_wall + 1) * 16 + 16;
        } else if (type == 'T') {
            ++tick;
            uint16_t count = 0;
            std::memcpy(&count, bytes.data() + at + 6, 2);
            if (tick >= wanted_tick && count > 0) {
                tick_found = tick;
                return at + 8;
            }
            at += 8 + size_t{count} * 4;
        } else if (type == 'C') {
            at += 8;
        } else {
            return 0;
        }
    }
    return 0;
}

TEST_F(Replays, ChangedBytesAreFound) {
    const LevelSummary summary = record(dir_.path(), 5, 1, 1);
    const std::vector<uint8_t> good = file_bytes(replay_file_name(dir_.path(), summary.plugin, summary.level, 0));
    ASSERT_GT(good.size(), 100u);

    // Any byte changed: the closing hash no longer matches.
    for (const size_t at : {size_t{3}, size_t{40}, good.size() / 2, good.size() - 1}) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x10;
        const ReplayOutcome outcome = run(bad);
        EXPECT_EQ(outcome.verdict, ReplayVerdict::Unreadable) << at;
        EXPECT_NE(outcome.message[0], '\0') << at;
    }

    // A command changed in a file sealed again: the world differs from the
    // tick of that command on.
    int tick = -1;
    const size_t command_at = nth_command(good, 30, tick);
    ASSERT_NE(command_at, 0u);
    std::vector<uint8_t> changed = good;
    int32_t command = 0;
    std::memcpy(&command, changed.data() + command_at, 4);
    command ^= 1;  // a turn more or less
    std::memcpy(changed.data() + command_at, &command, 4);
    replay_seal(changed.data(), changed.size());
    const ReplayOutcome outcome = run(changed);
    EXPECT_EQ(outcome.verdict, ReplayVerdict::Differs);
    EXPECT_EQ(outcome.differing_tick, tick);
    EXPECT_EQ(outcome.last_matching_tick, tick - 1);
}

TEST_F(Replays, FilesThatCannotBeReplayedSayWhy) {
    const LevelSummary summary = record(dir_.path(), 1, 1, 1);
    const std::vector<uint8_t> good = file_bytes(replay_file_name(dir_.path(), summary.plugin, summary.level, 0));
    ASSERT_GT(good.size(), 40u);
    std::vector<uint8_t> other_build = good;
    other_build[8] += 1;  // the format version
    replay_seal(other_build.data(), other_build.size());
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> cut_sealed = cut;
    replay_seal(cut_sealed.data(), cut_sealed.size());
    const std::vector<uint8_t> not_replay = {'M', 'H', '1', '0', '3', '\r', '\n'};
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        const char* message;
    } cases[] = {
        {"other build", other_build, "another build"},
        {"cut short", cut, "damaged or cut short"},
        {"cut and sealed", cut_sealed, ""},
        {"a level file", not_replay, "not a replay file"},
    };
    for (const auto& c : cases) {
        const ReplayOutcome outcome = run(c.bytes);
        EXPECT_EQ(outcome.verdict, ReplayVerdict::Unreadable) << c.name;
        EXPECT_NE(std::string(outcome.message).find(c.message), std::string::npos) << c.name << ": " << outcome.message;
    }
}

}  // namespace
