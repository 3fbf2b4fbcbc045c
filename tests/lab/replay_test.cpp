// Replays of lab battles: recorded rounds run again to "matches"; a changed
// byte is refused as damaged, a changed command in an otherwise sound file
// is found as the tick where the world first differs, a file of another
// build gets its own error; a file cut anywhere runs its complete ticks,
// and damage before the cut is still refused.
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

// A record of a replay file: its type and where it lies.
struct RecordSpan {
    uint8_t type;
    size_t start;
    size_t end;
};

// The records of a file, walked the way the reader walks them: the header,
// then typed records (a keyframe's size from its counts, a tick's from its
// command count).
std::vector<RecordSpan> record_spans(const std::vector<uint8_t>& bytes) {
    std::vector<RecordSpan> spans;
    size_t at = 20;
    while (at < bytes.size()) {
        const size_t start = at;
        const uint8_t type = bytes[at++];
        if (type == 'K') {
            int32_t last_actor = 0;
            int32_t last_wall = 0;
            std::memcpy(&last_actor, bytes.data() + at + 8, 4);
            std::memcpy(&last_wall, bytes.data() + at + 12, 4);
            at += 20 + 16 + static_cast<size_t>(last_actor + 1) * 72 + static_cast<size_t>(last_wall + 1) * 16 + 16;
        } else if (type == 'T') {
            uint16_t count = 0;
            std::memcpy(&count, bytes.data() + at + 6, 2);
            at += 8 + size_t{count} * 4;
        } else if (type == 'C') {
            at += 8;
        } else if (type == 'E') {
            at += 16;
        } else {
            break;
        }
        spans.push_back(RecordSpan{type, start, at});
    }
    return spans;
}

// Offset of the first command of the first tick record from wanted_tick on
// that has one, or 0.
size_t nth_command(const std::vector<uint8_t>& bytes, int wanted_tick, int& tick_found) {
    int tick = -1;
    for (const RecordSpan& record : record_spans(bytes)) {
        if (record.type != 'T') continue;
        ++tick;
        if (tick >= wanted_tick && record.end - record.start > 9) {
            tick_found = tick;
            return record.start + 9;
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
    const std::vector<uint8_t> not_replay = {'M', 'H', '1', '0', '3', '\r', '\n'};
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        const char* message;
    } cases[] = {
        {"other build", other_build, "another build"},
        {"a level file", not_replay, "not a replay file"},
    };
    for (const auto& c : cases) {
        const ReplayOutcome outcome = run(c.bytes);
        EXPECT_EQ(outcome.verdict, ReplayVerdict::Unreadable) << c.name;
        EXPECT_NE(std::string(outcome.message).find(c.message), std::string::npos) << c.name << ": " << outcome.message;
    }
}

std::vector<uint8_t> first_bytes(const std::vector<uint8_t>& bytes, size_t n) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n));
}

// A recording cut anywhere (a crash or a kill of the game cuts its file
// wherever the last write ended) replays its complete ticks to a match.
TEST_F(Replays, ACutFileReplaysItsCompleteTicks) {
    // Checksums every 4 ticks: some cuts leave ticks after the last one.
    const LevelSummary summary = record(dir_.path(), 7, 1, 4);
    const std::vector<uint8_t> good = file_bytes(replay_file_name(dir_.path(), summary.plugin, summary.level, 0));
    const std::vector<RecordSpan> spans = record_spans(good);
    ASSERT_GT(spans.size(), 40u);
    ASSERT_EQ(spans.back().type, 'E');
    ASSERT_EQ(spans.back().end, good.size());
    // The first records (a keyframe, ticks with and without commands,
    // checksums) and the closing record, each cut at its start, after its
    // type, in its middle and a byte short of its end.
    std::vector<RecordSpan> cut_in(spans.begin(), spans.begin() + 40);
    cut_in.push_back(spans.back());
    for (const RecordSpan& record : cut_in) {
        for (const size_t cut : {record.start, record.start + 1, (record.start + record.end) / 2, record.end - 1}) {
            SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes, in a '" + std::string(1, char(record.type)) +
                         "' record");
            int64_t ticks = 0;
            int64_t last_checked = -1;
            for (const RecordSpan& before : spans) {
                if (before.end > cut) break;
                if (before.type == 'T') ++ticks;
                if (before.type == 'C') last_checked = ticks - 1;
            }
            ReplayOutcome checked;
            ASSERT_TRUE(replay_check(good.data(), cut, checked)) << checked.message;
            EXPECT_TRUE(checked.cut);
            EXPECT_EQ(checked.ticks, ticks);
            const ReplayOutcome outcome = run(first_bytes(good, cut));
            EXPECT_EQ(outcome.verdict, ReplayVerdict::Matches) << outcome.message;
            EXPECT_TRUE(outcome.cut);
            EXPECT_EQ(outcome.ticks, ticks);
            EXPECT_EQ(outcome.last_matching_tick, last_checked);
        }
    }
    // The whole file is no cut one.
    const ReplayOutcome whole = run(good);
    EXPECT_EQ(whole.verdict, ReplayVerdict::Matches);
    EXPECT_FALSE(whole.cut);
}

// Damage is not a cut: a record no recording writes is refused, in a cut
// file too, and so is a whole file whose closing hash does not match; a
// changed command in a cut file is found by its checksums.
TEST_F(Replays, DamageBeforeTheCutIsStillFound) {
    const LevelSummary summary = record(dir_.path(), 5, 1, 1);
    const std::vector<uint8_t> good = file_bytes(replay_file_name(dir_.path(), summary.plugin, summary.level, 0));
    const std::vector<RecordSpan> spans = record_spans(good);
    ASSERT_GT(spans.size(), 60u);
    const size_t cut = spans[60].start + 3;
    const RecordSpan* tick = nullptr;
    const RecordSpan* checksum = nullptr;
    for (size_t i = 10; i < 40; ++i) {
        if (spans[i].type == 'T' && tick == nullptr) tick = &spans[i];
        if (spans[i].type == 'C' && checksum == nullptr) checksum = &spans[i];
    }
    ASSERT_NE(tick, nullptr);
    ASSERT_NE(checksum, nullptr);

    std::vector<uint8_t> bad_inputs = first_bytes(good, cut);
    bad_inputs[tick->start + 1] = 0xFF;  // movement keys no keyboard gives
    std::vector<uint8_t> unknown_record = first_bytes(good, cut);
    unknown_record[checksum->start] = 'Z';
    std::vector<uint8_t> early_end = first_bytes(good, cut);
    early_end[checksum->start] = 'E';
    std::vector<uint8_t> wrong_hash = good;
    wrong_hash[wrong_hash.size() - 1] ^= 0x01;
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        const char* message;
    } refused[] = {
        {"a tick's inputs out of range", bad_inputs, "the file is damaged: a tick's inputs are out of range"},
        {"an unknown record", unknown_record, "the file is damaged: an unknown record"},
        {"a closing record in the middle", early_end, "the file is damaged: a closing record before the end"},
        {"a whole file with a wrong hash", wrong_hash, "the file is damaged: its closing hash does not match"},
    };
    for (const auto& c : refused) {
        const ReplayOutcome outcome = run(c.bytes);
        EXPECT_EQ(outcome.verdict, ReplayVerdict::Unreadable) << c.name;
        EXPECT_EQ(std::string(outcome.message).rfind(c.message, 0), 0u) << c.name << ": " << outcome.message;
    }

    int changed_tick = -1;
    const size_t command_at = nth_command(good, 20, changed_tick);
    ASSERT_NE(command_at, 0u);
    ASSERT_LT(command_at, cut);
    std::vector<uint8_t> changed = first_bytes(good, cut);
    changed[command_at] ^= 1;  // a turn more or less
    const ReplayOutcome outcome = run(changed);
    EXPECT_EQ(outcome.verdict, ReplayVerdict::Differs);
    EXPECT_EQ(outcome.differing_tick, changed_tick);
}

}  // namespace
