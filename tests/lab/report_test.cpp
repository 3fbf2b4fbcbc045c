// The lab's table, its JSON and the JSON read back, and the parts of a
// sharded run merged into one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lab_support.h"
#include "tools/lab/report.h"

using namespace std::string_literals;

// Width of the table's level column: an indented line whose first non-space character lies past
// this many characters is taken as a row under a long label, not as a note under a row.
constexpr size_t LEVEL_COLUMN_WIDTH = 12;

namespace {

// Files of these tests, in the build tree.
std::string scratch_dir() {
    // A folder of this process's own: the cases run as processes side by side.
    const std::string dir = LAB_TEST_WORK_DIR "/report_test-" + std::to_string(getpid());
    // The parent folder is made first because mkdir makes one level only. Failures such as an
    // existing folder are ignored, so every call in one process returns the same usable path.
    mkdir(LAB_TEST_WORK_DIR, 0777);
    mkdir(dir.c_str(), 0777);
    return dir;
}

std::string read_file(const std::string& path) {
    // Binary mode hands back the bytes exactly as written, so the checks on raw bytes, escapes and
    // NULs in the JSON see the file itself.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text) {
    // Binary mode lets the test texts, including a byte like 0xff, reach the reader unchanged.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Captures the table as a string. open_memstream grows a heap buffer whose pointer and size are
// final only after fclose flushes it, so the copy comes after the close. Passing the size keeps
// any NUL bytes, and the caller frees the buffer.
std::string table_of(const RunHeader& header, const std::vector<LevelSummary>& summaries, bool show_output) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    print_table(out, header, summaries, show_output);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// The fault tick is the round's last tick when is_fault accepts the outcome, else 0. For example,
// round_of(1, Crashed, 4) gives fault_tick 4, which the escape test expects to find in the written
// JSON.
RoundResult round_of(int32_t round, RoundOutcome outcome, int32_t ticks) {
    RoundResult r;
    r.round = round;
    r.outcome = outcome;
    r.ticks = ticks;
    r.fault_tick = is_fault(outcome) ? ticks : 0;
    return r;
}

// Fixed tick limit 200, seed 7 and call limit 50 ms. The merge cases quote these back, as in "seed
// 8, not 7" and "a tick limit of 300, not 200".
RunHeader header_of(const std::vector<std::string>& plugins, const std::vector<std::string>& levels, int32_t rounds) {
    RunHeader h;
    h.rounds = rounds;
    h.tick_limit = 200;
    h.seed = 7;
    h.call_limit_ms = 50;
    h.plugins = plugins;
    h.levels = levels;
    return h;
}

// A run that holds every outcome and every field a round can carry, and
// text no plug-in output is kind enough to avoid.
struct Fixture {
    // The first path holds a quote and a backslash, which the JSON must write as \" and \\.
    RunHeader header = header_of({"/p/lib\"odd\\name.so", "/p/libgone.so"}, {"1", "2"}, 3);
    std::vector<LevelSummary> summaries;

    Fixture() {
        header.seed = 18446744073709551615ull;  // the largest seed survives
        // Shard 2 of 3 shows up in the table's headline as "part 2 of 3" and must survive the
        // round trip.
        header.shard = 2;
        header.shards = 3;
        LevelSummary a;
        a.plugin = header.plugins[0];
        a.level = "1";
        a.player_size = 16;
        a.plugin_seeded = true;
        a.load_output = "hello\n";
        RoundResult won = round_of(0, RoundOutcome::Won, 340);
        won.hp_lost = 3;
        won.bot_shots = 12;
        won.hits_on_player = 3;
        won.bot_ticks = 6800000000;  // past 32 bits
        won.blocked_bot_ticks = 17;
        won.first_in_box_tick = 0;  // not the default -1: written
        won.calls = 339;
        won.odd_commands = 2;
        won.worst_call_ns = 123456;
        // A terminal escape, a lone continuation byte, a cut-off
        // character, a NUL, and proper UTF-8 beside them.
        won.output = "caf\xc3\xa9 \x1b[2J\x80 \xe2\x82 end\0tail\n"s;
        // Together with the next round, this covers both ways of crashing: by signal and by exit
        // code. Round index 1 is expected in the file as "round": 2, so rounds are numbered from 1
        // there.
        RoundResult crashed = round_of(1, RoundOutcome::Crashed, 4);
        crashed.signal = 11;
        RoundResult exited = round_of(2, RoundOutcome::Crashed, 9);
        exited.exit_code = 0;  // 0 is a code, not the default
        a.rounds = {won, crashed, exited};
        a.calls = 345;
        a.odd_commands = 2;
        a.worst_call_ns = 123456;
        // A sample small enough that the round trip expects it back unchanged.
        a.call_ns = {1000, 3000, 2000};
        // b copies a's counters, load output and plug-in, then replaces its level, size, rounds
        // and call sample.
        LevelSummary b = a;
        b.level = "2";
        b.player_size = 17;
        RoundResult corrupting = round_of(0, RoundOutcome::Corrupting, 4);
        corrupting.fault = PluginFault::WroteIntoWalls;
        RoundResult broke = round_of(1, RoundOutcome::BrokeRules, 0);
        broke.detail = "fork";
        RoundResult failed = round_of(2, RoundOutcome::Failed, 5);
        failed.detail = "cannot start the round: out of memory";
        b.rounds = {corrupting, broke, failed};
        b.call_ns.clear();
        // The values are 0, 10, ... 49990 ns, so the true median lies near 25 µs. The round trip
        // expects JSON_CALL_SAMPLE values back that keep that median within 0.05 µs.
        for (int32_t i = 0; i < 5000; ++i) b.call_ns.push_back(i * 10);  // more than the JSON keeps
        LevelSummary gone;
        gone.plugin = header.plugins[1];
        gone.level = "1";
        gone.player_size = 16;
        gone.load_error = "not a bot plug-in: it does not export bot_move";
        RoundResult not_loaded = round_of(0, RoundOutcome::FailedToLoad, 0);
        // The same text is the round's detail, yet the table test expects it printed once under
        // the plug-in and never as a round line.
        not_loaded.detail = gone.load_error;
        gone.rounds = {not_loaded};
        summaries = {a, b, gone};
    }
};

// Play fields are compared by expect_same_play. The output and the worst call time are checked
// here on top of those.
void expect_same_round(const RoundResult& a, const RoundResult& b) {
    expect_same_play(a, b);
    EXPECT_EQ(a.output, b.output);
    EXPECT_EQ(a.worst_call_ns, b.worst_call_ns);
}

TEST(LabJson, WhatIsWrittenReadsBackTheSame) {
    const Fixture f;
    const std::string path = scratch_dir() + "/round_trip.json";
    std::string error;
    ASSERT_TRUE(write_json(path, f.header, f.summaries, error)) << error;

    RunHeader header;
    std::vector<LevelSummary> summaries;
    // read_json fills the header and summaries from the file. The fields are then compared one at
    // a time so that a failure names the field that differs.
    ASSERT_TRUE(read_json(path, header, summaries, error)) << error;
    EXPECT_EQ(header.rounds, 3);
    EXPECT_EQ(header.tick_limit, 200);
    EXPECT_EQ(header.seed, f.header.seed);
    EXPECT_EQ(header.call_limit_ms, 50);
    EXPECT_EQ(header.shard, 2);
    EXPECT_EQ(header.shards, 3);
    EXPECT_EQ(header.plugins, f.header.plugins);
    EXPECT_EQ(header.levels, f.header.levels);
    ASSERT_EQ(summaries.size(), f.summaries.size());
    for (size_t i = 0; i < summaries.size(); ++i) {
        // Tags each failure with the index of the summary it came from.
        SCOPED_TRACE(i);
        const LevelSummary& got = summaries[i];
        const LevelSummary& want = f.summaries[i];
        EXPECT_EQ(got.plugin, want.plugin);
        EXPECT_EQ(got.level, want.level);
        EXPECT_EQ(got.player_size, want.player_size);
        EXPECT_EQ(got.plugin_seeded, want.plugin_seeded);
        EXPECT_EQ(got.load_error, want.load_error);
        EXPECT_EQ(got.load_output, want.load_output);
        EXPECT_EQ(got.calls, want.calls);
        EXPECT_EQ(got.odd_commands, want.odd_commands);
        EXPECT_EQ(got.worst_call_ns, want.worst_call_ns);
        ASSERT_EQ(got.rounds.size(), want.rounds.size());
        for (size_t r = 0; r < got.rounds.size(); ++r) expect_same_round(got.rounds[r], want.rounds[r]);
    }
    // A small sample comes back as it was; a large one as quantiles that
    // keep its median.
    EXPECT_EQ(summaries[0].call_ns, f.summaries[0].call_ns);
    // The 5000-value sample is cut to exactly JSON_CALL_SAMPLE values.
    EXPECT_EQ(summaries[1].call_ns.size(), JSON_CALL_SAMPLE);
    EXPECT_NEAR(figures_of(summaries[1]).median_call_us, figures_of(f.summaries[1]).median_call_us, 0.05);
}

TEST(LabJson, TheFileIsValidUtf8WithoutRawControlCharacters) {
    const Fixture f;
    const std::string path = scratch_dir() + "/escapes.json";
    std::string error;
    ASSERT_TRUE(write_json(path, f.header, f.summaries, error)) << error;
    const std::string text = read_file(path);
    // Walks the file one UTF-8 character at a time. utf8_char_length gives 0 where no valid
    // sequence starts, and stepping by the length means continuation bytes are never judged alone.
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8_char_length(text, i);
        ASSERT_GT(length, 0u) << "a byte that is not UTF-8 at " << i;
        // The newline is the only byte below 0x20 allowed. It separates the lines of the file, and
        // the reader's errors count those lines.
        ASSERT_TRUE(static_cast<unsigned char>(text[i]) >= 0x20 || text[i] == '\n') << "a raw control at " << i;
        i += length;
    }
    EXPECT_NE(text.find(R"("caf)" "\xc3\xa9" R"( \u001b[2J\u0080 \u00e2\u0082 end\u0000tail\n")"), std::string::npos);
    EXPECT_NE(text.find(R"("plugin": "/p/lib\"odd\\name.so")"), std::string::npos);
    // A summary without a load error is written with null rather than a string.
    EXPECT_NE(text.find(R"("load_error": null)"), std::string::npos);
    // The object ends right after the signal, so a round's fields left at their defaults are not
    // written at all.
    EXPECT_NE(text.find(R"({"round": 2, "outcome": "crashed", "ticks": 4, "fault_tick": 4, "signal": 11})"),
              std::string::npos);
}

TEST(LabJson, WritingSaysWhyItCouldNot) {
    const Fixture f;
    std::string error;
    // A folder that does not exist makes write_json fail with the system's text for a missing
    // path. At 210, writing onto the scratch folder itself gives the text for a directory.
    EXPECT_FALSE(write_json(scratch_dir() + "/no/such/folder/out.json", f.header, f.summaries, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(write_json(scratch_dir(), f.header, f.summaries, error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

// Each case changes one thing in a good file; the reader names the line
// and what it expected.
TEST(LabJson, ReadingRefusesWhatWriteJsonDoesNotWrite) {
    // A small good file of one plug-in, one level and two rounds. Each case edits its text, so the
    // expected line numbers follow the layout write_json gives this run.
    RunHeader header = header_of({"p.so"}, {"1"}, 2);
    LevelSummary s;
    s.plugin = "p.so";
    s.level = "1";
    s.rounds = {round_of(0, RoundOutcome::Won, 100), round_of(1, RoundOutcome::Lost, 80)};
    const std::string good_path = scratch_dir() + "/good.json";
    std::string error;
    ASSERT_TRUE(write_json(good_path, header, {s}, error)) << error;
    const std::string good = read_file(good_path);

    const struct {
        const char* name;
        std::string text;
        const char* expected;  // after "FILE:"
    } cases[] = {
        {"empty", "", "1: expected a value, found the end of the file"},
        {"cut short", good.substr(0, good.find("\"lost\"") + 3), "17: a string runs to the end of the file"},
        {"more after the end", good + "{}", "20: more text after the end of the results"},
        {"another format", R"({"format": "something else"})", "1: these are not arena-lab results"},
        {"another version", std::string(good).replace(good.find("\"version\": 1"), 12, "\"version\": 9"),
         "2: results of another version of arena-lab (format version 9"},
        {"unknown round key",
         std::string(good).replace(good.find("\"ticks\": 80"), 11, "\"ticks\": 80, \"colour\": 1"),
         "17: unknown key \"colour\" in a round result"},
        {"unknown outcome", std::string(good).replace(good.find("\"lost\""), 6, "\"drawn\""),
         "17: \"outcome\" should be one of"},
        {"round past the run's", std::string(good).replace(good.find("\"round\": 2"), 10, "\"round\": 3"),
         "17: \"round\" should be a whole number from 1 to 2"},
        {"round twice", std::string(good).replace(good.find("\"round\": 2"), 10, "\"round\": 1"),
         "17: round 1 is given twice"},
        {"key twice", std::string(good).replace(good.find("\"ticks\": 80"), 11, "\"ticks\": 80, \"ticks\": 81"),
         "17: the key \"ticks\" is given twice"},
        {"fraction", std::string(good).replace(good.find("\"ticks\": 80"), 11, "\"ticks\": 80.5"),
         "17: \"ticks\" should be a whole number"},
        {"raw control character", std::string(good).replace(good.find("p.so\", \"level\""), 4, "p.\tso"),
         "8: a control character inside a string"},
        {"not UTF-8", std::string(good).replace(good.find("p.so\", \"level\""), 4, "p.\xffso"),
         "8: a string that is not valid UTF-8"},
        {"lone surrogate", std::string(good).replace(good.find("p.so\", \"level\""), 4, "p\\ud800.so"),
         "8: a lone surrogate"},
        {"missing key", std::string(good).replace(good.find("\"tick_limit\": 200, "), 19, ""),
         "1: no \"tick_limit\" in the results"},
        {"plug-in not in the run", std::string(good).replace(good.find("p.so\", \"level\""), 4, "q.so"),
         "8: the plug-in q.so is not in the run's \"plugins\""},
        {"shard past shards", std::string(good).replace(good.find("\"shard\": 1"), 10, "\"shard\": 2"),
         "4: \"shard\" should be a whole number from 1 to 1"},
        {"nested too deeply", std::string(40, '[') + std::string(40, ']'), "1: lists and objects nested too deeply"},
        {"bare word", "{\"format\": nope}", "1: expected a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same file, replacing the previous case's text.
        const std::string path = scratch_dir() + "/bad.json";
        write_file(path, c.text);
        RunHeader h;
        std::vector<LevelSummary> summaries;
        EXPECT_FALSE(read_json(path, h, summaries, error));
        // rfind at position 0 checks that the error starts with the path, a colon, and then the
        // expected line number and message.
        EXPECT_EQ(error.rfind(path + ":" + c.expected, 0), 0u) << error;
        // A refused file leaves no summaries behind, so a caller never sees half a result.
        EXPECT_TRUE(summaries.empty());
    }
    RunHeader h;
    std::vector<LevelSummary> summaries;
    EXPECT_FALSE(read_json(scratch_dir() + "/absent.json", h, summaries, error));
    // A file that cannot be opened is reported with its path and the system's reason.
    EXPECT_NE(error.find("absent.json: cannot read the file: No such file or directory"), std::string::npos) << error;
}

TEST(LabTable, EachWayARoundEndsHasItsLine) {
    const struct {
        RoundResult round;
        const char* line;
    } cases[] = {
        {[] { auto r = round_of(0, RoundOutcome::Crashed, 4); r.signal = 11; return r; }(),
         "    round 1: crashed (signal 11) at tick 4\n"},
        {[] { auto r = round_of(1, RoundOutcome::Crashed, 9); r.exit_code = 3; return r; }(),
         "    round 2: crashed (exited with code 3) at tick 9\n"},
        {round_of(2, RoundOutcome::Hung, 4), "    round 3: hung at tick 4\n"},
        {[] { auto r = round_of(3, RoundOutcome::Corrupting, 4); r.fault = PluginFault::WroteOutsideMemory; return r; }(),
         "    round 4: corrupting (wrote outside its memory area) at tick 4\n"},
        {[] { auto r = round_of(4, RoundOutcome::Corrupting, 4); r.fault = PluginFault::WroteIntoWalls; return r; }(),
         "    round 5: corrupting (wrote into the wall table) at tick 4\n"},
        {[] { auto r = round_of(5, RoundOutcome::BrokeRules, 0); r.detail = "fork"; return r; }(),
         "    round 6: broke the rules (fork) at tick 0\n"},
        {[] { auto r = round_of(6, RoundOutcome::FailedToLoad, 0); r.detail = "the host died"; return r; }(),
         "    round 7: failed to load (the host died) at tick 0\n"},
        {[] { auto r = round_of(7, RoundOutcome::Failed, 2); r.detail = "out of memory"; return r; }(),
         "    round 8: failed (out of memory) at tick 2\n"},
    };
    LevelSummary s;
    s.plugin = "p.so";
    s.level = "1";
    for (const auto& c : cases) s.rounds.push_back(c.round);
    // A win and a timeout are plain endings. They get no line of their own, but they count in the
    // row checked at 312.
    s.rounds.push_back(round_of(8, RoundOutcome::Won, 300));
    s.rounds.push_back(round_of(9, RoundOutcome::TimedOut, 200));
    const std::string table = table_of(header_of({"p.so"}, {"1"}, 10), {s}, false);
    for (const auto& c : cases) EXPECT_NE(table.find(c.line), std::string::npos) << c.line << "\nin\n" << table;
    // Round 9 is the win at index 8; its absence shows that plain rounds are left out.
    EXPECT_EQ(table.find("round 9"), std::string::npos) << table;  // a plain round has no line
    // Pins the start of the level-1 row: its label and its first counts, with the exact spacing of
    // the columns between them.
    EXPECT_NE(table.find("\n1               0     10     1     0         1 "), std::string::npos) << table;
}

TEST(LabTable, ColumnsStayAlignedAndAFailedLoadIsSaidOnce) {
    Fixture f;
    // The long label goes into both the header and the summary, so the summary still names a level
    // of the run.
    f.summaries[1].level = "/a/rather/long/path/to/my/levels/level2.txt";
    f.header.levels[1] = f.summaries[1].level;
    // The failed plug-in now has a summary on each of two levels and must still be reported once.
    LevelSummary gone_again = f.summaries[2];
    gone_again.level = "2";
    f.summaries.push_back(gone_again);
    const std::string table = table_of(f.header, f.summaries, false);

    std::istringstream lines(table);
    std::string line;
    size_t heads = 0;
    int rows = 0;
    bool long_label_seen = false;
    while (std::getline(lines, line)) {
        // The heading line sets the width that every row must match.
        if (line.rfind("level ", 0) == 0) heads = line.size();
        if (line == f.summaries[1].level) long_label_seen = true;
        // Rows start with their label, or with a blank one under a long
        // label; the lines under a row are indented less.
        const bool row = heads > 0 && !line.empty() && line.find("level") != 0 && line != f.summaries[1].level &&
                         line.find(".so") == std::string::npos &&
                         (line[0] != ' ' || line.find_first_not_of(' ') > LEVEL_COLUMN_WIDTH);
        if (row) {
            EXPECT_EQ(line.size(), heads) << line;
            ++rows;
        }
    }
    // Only the first plug-in's two levels make rows; the plug-in that failed to load has none.
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(long_label_seen) << table;
    EXPECT_NE(table.find("arena-lab battle: 3 rounds per level, at most 200 ticks each, seed 18446744073709551615, "
                         "part 2 of 3\n"),
              std::string::npos);
    // One round on each of two levels is summed as "2 rounds on 2 levels" under the single load
    // error.
    const std::string gone = "\n/p/libgone.so\n    failed to load: not a bot plug-in: it does not export bot_move\n"
                             "    not run: 2 rounds on 2 levels, counted as failed to load\n";
    EXPECT_NE(table.find(gone), std::string::npos) << table;
    EXPECT_EQ(table.find("round 1: failed to load"), std::string::npos) << table;
    // With show_output false, no plug-in output appears, not even the first plug-in's load output.
    EXPECT_EQ(table.find("the plug-in printed"), std::string::npos) << table;
}

TEST(LabTable, PluginOutputIsShownUnderItsRoundAndDefused) {
    const Fixture f;
    const std::string table = table_of(f.header, f.summaries, true);
    const std::string loading = "    the plug-in printed while loading:\n      | hello\n";
    // Each output line is indented and prefixed with "| ". Bytes that are not valid UTF-8, control
    // bytes and the NUL are written as \x and two hex digits, while é is kept.
    const std::string won = "    round 1: won at tick 340\n      the plug-in printed:\n"
                            "      | caf\xc3\xa9 \\x1b[2J\\x80 \\xe2\\x82 end\\x00tail\n";
    EXPECT_NE(table.find(loading), std::string::npos) << table;
    EXPECT_NE(table.find(won), std::string::npos) << table;
    // No raw ESC byte reaches the table, so the output cannot drive a terminal.
    EXPECT_EQ(table.find('\x1b'), std::string::npos);
}

// Two parts of a run of one plug-in on two levels, three rounds each, the
// rounds dealt out in turn as --shard does.
std::vector<RunPart> parts_of_a_run() {
    // Both parts get the same header except the shard, which is 1 and then 2, out of 2.
    std::vector<RunPart> parts(2);
    for (int32_t shard = 1; shard <= 2; ++shard) {
        RunPart& part = parts[static_cast<size_t>(shard - 1)];
        part.path = "part" + std::to_string(shard) + ".json";
        part.header = header_of({"p.so"}, {"1", "2"}, 3);
        part.header.shard = shard;
        part.header.shards = 2;
    }
    // job counts the rounds over both levels, and even jobs go to part 1. Part 1 gets rounds 0 and
    // 2 of level 1 and round 1 of level 2; part 2 gets the rest.
    int32_t job = 0;
    for (const char* level : {"1", "2"}) {
        for (int32_t round = 0; round < 3; ++round, ++job) {
            RunPart& part = parts[static_cast<size_t>(job % 2)];
            // A new summary starts whenever the part's last summary is for another level, so each
            // part holds one summary per level it has rounds of.
            if (part.summaries.empty() || part.summaries.back().level != level) {
                LevelSummary s;
                s.plugin = "p.so";
                s.level = level;
                s.player_size = 16;
                part.summaries.push_back(s);
            }
            LevelSummary& s = part.summaries.back();
            // The ticks 100+job and the worst time 1000*(job+1) mark each round. For example,
            // level 2's round 0 is job 3, so it has ticks 103.
            RoundResult r = round_of(round, RoundOutcome::Won, 100 + job);
            r.calls = 10;
            r.worst_call_ns = 1000 * (job + 1);
            s.rounds.push_back(r);
            s.calls += 10;
            s.worst_call_ns = std::max(s.worst_call_ns, r.worst_call_ns);
            s.call_ns.push_back(1000 * (job + 1));
        }
    }
    return parts;
}

TEST(LabMerge, PartsOfARunMakeTheWholeRunInItsOrder) {
    std::vector<RunPart> parts = parts_of_a_run();
    std::swap(parts[0], parts[1]);  // the order they are given in does not matter
    RunHeader header;
    std::vector<LevelSummary> summaries;
    std::vector<std::string> missing;
    std::string error;
    ASSERT_TRUE(merge_parts(parts, header, summaries, missing, error)) << error;
    EXPECT_TRUE(missing.empty());
    // The merged header describes a whole run: part 1 of 1.
    EXPECT_EQ(header.shard, 1);
    EXPECT_EQ(header.shards, 1);
    ASSERT_EQ(summaries.size(), 2u);
    int32_t job = 0;
    for (const LevelSummary& s : summaries) {
        EXPECT_EQ(s.level, job == 0 ? "1" : "2");
        ASSERT_EQ(s.rounds.size(), 3u);
        for (int32_t round = 0; round < 3; ++round, ++job) {
            EXPECT_EQ(s.rounds[static_cast<size_t>(round)].round, round);
            // Ticks in job order show that the rounds of both parts were put back by round number.
            EXPECT_EQ(s.rounds[static_cast<size_t>(round)].ticks, 100 + job);
        }
        // The three rounds of 10 calls each, taken from both parts, add up to 30.
        EXPECT_EQ(s.calls, 30);
        // After each level's loop, job is 3 and then 6, which is the largest 1000*(job+1) of that
        // level's rounds. So the merged worst times are 3000 and 6000 ns.
        EXPECT_EQ(s.worst_call_ns, 1000 * job);
    }
}

TEST(LabMerge, PartsThatDoNotMakeOneRunAreRefused) {
    const struct {
        const char* name;
        // Captureless lambdas convert to this plain function pointer.
        void (*spoil)(std::vector<RunPart>&);
        const char* expected;
    } cases[] = {
        {"another seed", [](std::vector<RunPart>& p) { p[1].header.seed = 8; },
         "part2.json: not a part of the same run as part1.json: seed 8, not 7"},
        {"another tick limit", [](std::vector<RunPart>& p) { p[1].header.tick_limit = 300; },
         "a tick limit of 300, not 200"},
        {"more rounds", [](std::vector<RunPart>& p) { p[1].header.rounds = 4; },
         "4 rounds per plug-in and level, not 3"},
        {"another split", [](std::vector<RunPart>& p) { p[1].header.shards = 3; }, "one of 3 parts, not of 2"},
        {"the same part twice", [](std::vector<RunPart>& p) { p[1].header.shard = 1; },
         "part1.json and part2.json are both part 1 of 2"},
        {"a round in both",
         [](std::vector<RunPart>& p) { p[1].summaries[0].rounds.push_back(p[0].summaries[0].rounds[0]); },
         "round 1 of p.so on level 1 is in both part1.json and part2.json"},
        {"another player size", [](std::vector<RunPart>& p) { p[1].summaries[0].player_size = 20; },
         "part1.json and part2.json disagree about p.so on level 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh good pair, so the cases cannot affect one another.
        std::vector<RunPart> parts = parts_of_a_run();
        c.spoil(parts);
        RunHeader header;
        std::vector<LevelSummary> summaries;
        std::vector<std::string> missing;
        std::string error;
        EXPECT_FALSE(merge_parts(parts, header, summaries, missing, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(LabMerge, MissingPartsAndRoundsAreNamed) {
    std::vector<RunPart> parts = parts_of_a_run();
    parts.pop_back();  // part 2: rounds 2 on level 1, 1 and 3 on level 2
    parts[0].summaries.pop_back();  // and level 2 from part 1 as well
    RunHeader header;
    std::vector<LevelSummary> summaries;
    std::vector<std::string> missing;
    std::string error;
    // Missing parts and rounds do not fail the merge. They are listed in missing, and the result
    // holds only the rounds that were given.
    ASSERT_TRUE(merge_parts(parts, header, summaries, missing, error)) << error;
    // Part 1 alone holds rounds 1 and 3 of level 1, so round 2 is named. Level 2 has no round left
    // at all and is named as all 3 rounds.
    const std::vector<std::string> expected = {"part 2 of 2 not given", "p.so on level 1: round 2",
                                               "p.so on level 2: all 3 rounds"};
    EXPECT_EQ(missing, expected);
    ASSERT_EQ(summaries.size(), 1u);
    // Level 1's two rounds from part 1 remain.
    EXPECT_EQ(summaries[0].rounds.size(), 2u);
}

TEST(LabMerge, CallTimesWeighByTheCallsTheyStandFor) {
    // One part timed ten calls at 100 ns, the other a sample of ten out of
    // a thousand calls at 1000 ns: the merged median is the slow one.
    std::vector<RunPart> parts = parts_of_a_run();
    // Level 2 is dropped from both parts, and the headers' levels are cut to match at 485.
    parts[0].summaries.pop_back();
    parts[1].summaries.pop_back();
    // The first part's 10 samples at 100 ns stand for 10 calls, and the second part's 10 samples
    // at 1000 ns stand for 1000. Weighted by calls, the median is 1000 ns, that is 1.0 µs.
    parts[0].summaries[0].call_ns.assign(10, 100);
    parts[0].summaries[0].calls = 10;
    parts[1].summaries[0].call_ns.assign(10, 1000);
    parts[1].summaries[0].calls = 1000;
    parts[0].header.levels = parts[1].header.levels = {"1"};
    RunHeader header;
    std::vector<LevelSummary> summaries;
    std::vector<std::string> missing;
    std::string error;
    ASSERT_TRUE(merge_parts(parts, header, summaries, missing, error)) << error;
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_DOUBLE_EQ(figures_of(summaries[0]).median_call_us, 1.0);
    // The merged call count is 10 + 1000.
    EXPECT_EQ(summaries[0].calls, 1010);
}

}  // namespace
