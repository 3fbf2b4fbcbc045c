// The lab's results as a table for people and as JSON for programs.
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
    int32_t faults = 0;            // crashed, hung, corrupting or failed rounds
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

void print_table(std::FILE* out, const std::vector<LevelSummary>& summaries);
bool write_json(const std::string& path, const std::vector<LevelSummary>& summaries);
