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

// What a run was: the same for every part of a sharded run.
struct RunHeader {
    int32_t rounds = 0;      // rounds per plug-in and level
    int32_t tick_limit = 0;
    uint64_t seed = 0;
    int32_t shard = 1;       // this part, 1..shards
    int32_t shards = 1;
};

// show_output: each round's captured plug-in output under its line.
void print_table(std::FILE* out, const RunHeader& header, const std::vector<LevelSummary>& summaries,
                 bool show_output);
// False with the system's reason in error.
bool write_json(const std::string& path, const RunHeader& header, const std::vector<LevelSummary>& summaries,
                std::string& error);
// Reads what write_json wrote; false with a reason (file:line where it can)
// for anything else.
bool read_json(const std::string& path, RunHeader& header, std::vector<LevelSummary>& summaries,
               std::string& error);
