// The lab's results as a table for people and as JSON for programs, and
// the JSON read back, so that the parts of a run spread over machines
// (--shard) can be merged into one table.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/lab/battle.h"

// The figures of one plug-in on one level, worked out from its rounds.
struct LevelFigures {
    int32_t rounds = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t timeouts = 0;
    int32_t faults = 0;            // crashed, hung, corrupting, broke the rules, failed to load or failed
    double median_win_ticks = -1;  // -1 without a win
    double mean_hp_lost = 0;
    int64_t bot_shots = 0;
    int64_t hits_on_player = 0;
    double blocked_share = 0;
    double median_first_in_box = -1;  // over the rounds where it happened
    double median_call_us = 0;
    double worst_call_us = 0;
};
LevelFigures figures_of(const LevelSummary& summary);

// The most rounds per plug-in and level a run may have.
constexpr int32_t MOST_ROUNDS = 100000;

// What a run was: the same for every part of a sharded run.
struct RunHeader {
    int32_t rounds = 0;      // rounds per plug-in and level
    int32_t tick_limit = 0;
    uint64_t seed = 0;
    int32_t call_limit_ms = 0;
    int32_t shard = 1;       // this part, 1..shards
    int32_t shards = 1;
    // The run's plug-ins and levels as given, in order: every part names
    // them all, so that a merge knows the whole run's order and its rounds.
    std::vector<std::string> plugins;
    std::vector<std::string> levels;
};

// The length of the well-formed UTF-8 character that starts at text[at]
// (1 for ASCII), 0 when the bytes there are not one: overlong forms,
// surrogates and code points past U+10FFFF are not.
size_t utf8_char_length(const std::string& text, size_t at);

// How a round ended, for people: "won", "crashed (signal 11)", "broke the
// rules (fork)", "corrupting (wrote into the wall table)", ...
std::string outcome_text(const RoundResult& result);

// show_output: each round's captured plug-in output under its line.
void print_table(std::FILE* out, const RunHeader& header, const std::vector<LevelSummary>& summaries,
                 bool show_output);

// At most this many call times of a plug-in on a level go into the JSON:
// quantiles of the whole sample when it holds more.
constexpr size_t JSON_CALL_SAMPLE = 1000;

// False with the system's reason in error.
bool write_json(const std::string& path, const RunHeader& header, const std::vector<LevelSummary>& summaries,
                std::string& error);
// Reads what write_json wrote; false with a reason (file:line where it can)
// for anything else.
bool read_json(const std::string& path, RunHeader& header, std::vector<LevelSummary>& summaries,
               std::string& error);

// One part of a run as read back from its JSON.
struct RunPart {
    std::string path;
    RunHeader header;
    std::vector<LevelSummary> summaries;
};

// Puts the parts of one run back together: the whole run's header (one
// part of one), and a summary per plug-in and level in the run's order,
// with their rounds in order and the calls' figures added up. False with a
// reason when the parts are not of one run or a round is in two of them.
// missing gets a line for every part not given and for every plug-in and
// level with rounds that no part holds.
bool merge_parts(const std::vector<RunPart>& parts, RunHeader& header, std::vector<LevelSummary>& summaries,
                 std::vector<std::string>& missing, std::string& error);
