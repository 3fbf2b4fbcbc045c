/*
 * Turns the lab's summaries per plug-in and level into figures and a text table, and puts the JSON
 * parts of a sharded run back into one run. print_table groups consecutive summaries by plug-in,
 * then prints for each group a heading, a row of figures_of per level and, under each row, the
 * rounds that faulted or printed something. Every text a plug-in controls passes through printable
 * first. merge_parts checks each part's header against the first, files every summary into a cell
 * per plug-in and level in the header's order, then checks each cell's rounds for duplicates and
 * gaps and merges the parts' call samples by weight. Its output keeps the order print_table needs:
 * one plug-in's levels next to each other.
 */
#include "tools/lab/report.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

template <typename T>
double median(std::vector<T> values) {
    // -1 marks no values, which the table prints as "-" or "never". values is a copy, so sorting
    // leaves the caller's vector alone. For example, {3, 1, 2, 5} sorts to 1, 2, 3, 5 and gives (2
    // + 3) / 2 = 2.5.
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? static_cast<double>(values[n / 2])
                      : (static_cast<double>(values[n / 2 - 1]) + static_cast<double>(values[n / 2])) / 2;
}

// Text a plug-in printed, made safe for a terminal: control characters
// (C1 ones too) and bytes that are not UTF-8 are shown as \xNN, so that
// nothing it prints can move the cursor or change the terminal's state.
std::string printable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The length is 0 for a malformed sequence. Such bytes fall to the escape branch below,
        // one byte at a time, so reading picks up again at the next byte.
        const size_t length = utf8_char_length(text, i);
        // C1 controls, U+0080 to U+009F, are encoded as C2 80 to C2 9F. They are escaped as two
        // bytes even though they are well-formed.
        const bool c1_control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        // Printable ASCII, tab and every other well-formed multibyte character are copied whole.
        // ESC followed by "[2J" comes out as \x1b[2J, with only the ESC escaped.
        if ((c >= 0x20 && c < 0x7F) || c == '\t' || (length > 1 && !c1_control)) {
            const size_t n = length > 0 ? length : 1;
            out.append(text, i, n);
            i += n;
            continue;
        }
        const size_t n = c1_control ? 2 : 1;
        for (size_t k = 0; k < n; ++k) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[i + k]));
            out += escape;
        }
        i += n;
    }
    return out;
}

void print_output(std::FILE* out, const char* heading, const std::string& output) {
    std::fprintf(out, "      %s\n", heading);
    size_t start = 0;
    while (start < output.size()) {
        // Lines end at '\n', and a final newline adds no empty line, since start then equals the
        // size. A '\r' before the '\n' is dropped so that CRLF output prints no stray escape.
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::fprintf(out, "      | %s\n", printable(line).c_str());
        start = end + 1;
    }
}

// Level labels longer than the column get a line of their own, so that the
// figures stay under their headings.
constexpr size_t LEVEL_COLUMN = 12;

void print_column_heads(std::FILE* out) {
    // The widths match print_level_row: the 8-wide "blocked" heading sits over a 7.1f figure plus
    // its '%'.
    std::fprintf(out, "%-12s %4s %6s %5s %5s %9s %8s %7s %9s %6s %8s %8s %10s %10s\n", "level", "size", "rounds",
                 "wins", "lost", "timed-out", "win-tick", "hp-lost", "bot-shots", "hits", "blocked", "in-box",
                 "call-us", "worst-us");
}

void print_level_row(std::FILE* out, const LevelSummary& s) {
    const LevelFigures f = figures_of(s);
    const std::string label = printable(s.level);
    if (label.size() > LEVEL_COLUMN) std::fprintf(out, "%s\n", label.c_str());
    // "-" when the level has no win, and "never" when no round reached the box.
    char win_ticks[32] = "-";
    if (f.median_win_ticks >= 0) std::snprintf(win_ticks, sizeof win_ticks, "%.0f", f.median_win_ticks);
    char in_box[32] = "never";
    if (f.median_first_in_box >= 0) std::snprintf(in_box, sizeof in_box, "%.0f", f.median_first_in_box);
    std::fprintf(out, "%-12s %4u %6d %5d %5d %9d %8s %7.1f %9lld %6lld %7.1f%% %8s %10.2f %10.2f\n",
                 label.size() > LEVEL_COLUMN ? "" : label.c_str(), s.player_size, f.rounds, f.wins, f.losses,
                 f.timeouts, win_ticks, f.mean_hp_lost, static_cast<long long>(f.bot_shots),
                 static_cast<long long>(f.hits_on_player), f.blocked_share * 100, in_box, f.median_call_us,
                 f.worst_call_us);
}

void print_rounds(std::FILE* out, const LevelSummary& s, bool show_output) {
    for (const RoundResult& r : s.rounds) {
        const bool fault = is_fault(r.outcome);
        const bool output = show_output && !r.output.empty();
        // Only rounds that faulted, or that printed something while show_output is set, get a
        // line. Round numbers are shown from 1.
        if (!fault && !output) continue;
        std::fprintf(out, "    round %lld: %s at tick %d\n", static_cast<long long>(r.round) + 1,
                     printable(outcome_text(r)).c_str(), fault ? r.fault_tick : r.ticks);
        if (output) print_output(out, "the plug-in printed:", r.output);
    }
    if (s.odd_commands > 0) {
        std::fprintf(out, "    %lld commands had bits the game ignores\n", static_cast<long long>(s.odd_commands));
    }
}

// One plug-in's summaries, all of one plug-in, in the run's level order.
void print_plugin(std::FILE* out, const std::vector<const LevelSummary*>& group, bool show_output) {
    // group is never empty, since print_table puts in at least the summary that starts it. The
    // name, load error, load output and seeding are read from the first summary alone.
    const LevelSummary& first = *group.front();
    const std::string plugin = printable(first.plugin);
    if (!first.load_error.empty()) {
        // When the plug-in fails to load, every level's rounds are added up and reported as not
        // run.
        int64_t rounds = 0;
        for (const LevelSummary* s : group) rounds += static_cast<int64_t>(s->rounds.size());
        std::fprintf(out, "\n%s\n    failed to load: %s\n", plugin.c_str(), printable(first.load_error).c_str());
        if (show_output && !first.load_output.empty()) {
            print_output(out, "the plug-in printed while loading:", first.load_output);
        }
        std::fprintf(out, "    not run: %lld rounds on %zu levels, counted as failed to load\n",
                     static_cast<long long>(rounds), group.size());
        return;
    }
    std::fprintf(out, "\n%s%s\n", plugin.c_str(),
                 first.plugin_seeded ? " (seeded by the lab through bot_seed)"
                                     : " (no bot_seed: the plug-in's own randomness, not repeatable)");
    if (show_output && !first.load_output.empty()) {
        print_output(out, "the plug-in printed while loading:", first.load_output);
    }
    print_column_heads(out);
    for (const LevelSummary* s : group) {
        print_level_row(out, *s);
        print_rounds(out, *s, show_output);
    }
}

// "2, 4-6, 9" for sorted numbers.
std::string number_ranges(const std::vector<int64_t>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[i]);
        if (j > i) text += "-" + std::to_string(numbers[j]);
        i = j + 1;
    }
    return text;
}

// What makes a part's run another run than the first part's; empty when
// they are parts of one run.
std::string header_difference(const RunHeader& part, const RunHeader& first) {
    // Fields are checked in this order, and only the first difference is told. The shard number
    // itself is not compared, since every part has its own.
    if (part.rounds != first.rounds) {
        return std::to_string(part.rounds) + " rounds per plug-in and level, not " + std::to_string(first.rounds);
    }
    if (part.tick_limit != first.tick_limit) {
        return "a tick limit of " + std::to_string(part.tick_limit) + ", not " + std::to_string(first.tick_limit);
    }
    if (part.seed != first.seed) return "seed " + std::to_string(part.seed) + ", not " + std::to_string(first.seed);
    if (part.call_limit_ms != first.call_limit_ms) {
        return "a call limit of " + std::to_string(part.call_limit_ms) + " ms, not " +
               std::to_string(first.call_limit_ms);
    }
    if (part.shards != first.shards) {
        return "one of " + std::to_string(part.shards) + " parts, not of " + std::to_string(first.shards);
    }
    if (part.plugins != first.plugins) return "other plug-ins";
    if (part.levels != first.levels) return "other levels";
    return "";
}

// One plug-in on one level, as the parts hold it.
struct MergeCell {
    LevelSummary summary;
    const RunPart* source = nullptr;  // the first part that held it
    // Round numbers, counted from 0, each with the part that held it, so that duplicates and gaps
    // can be found.
    std::vector<std::pair<const RunPart*, int32_t>> rounds;  // which part held which round
    // These point into the parts' summaries, so the parts must outlive merged_sample's use of
    // them.
    std::vector<std::pair<const std::vector<int32_t>*, int64_t>> samples;  // each part's sample, its calls
};

// The parts' call samples as one: each value stands for its part's calls
// over its sample's size, so that a part with many calls and a small sample
// weighs as much as its calls.
std::vector<int32_t> merged_sample(const std::vector<std::pair<const std::vector<int32_t>*, int64_t>>& samples) {
    std::vector<std::pair<int32_t, double>> weighted;
    size_t filled = 0;
    const std::vector<int32_t>* only = nullptr;
    for (const auto& [sample, calls] : samples) {
        if (sample->empty()) continue;
        ++filled;
        only = sample;
        // A value's weight is the number of calls it stands for, at least 1. A sample of 100
        // values for 10000 calls weighs 100 per value, while 100 values for 100 calls weigh 1
        // each.
        const double weight = static_cast<double>(std::max<int64_t>(calls, static_cast<int64_t>(sample->size()))) /
                              static_cast<double>(sample->size());
        for (const int32_t v : *sample) weighted.emplace_back(v, weight);
    }
    // With at most one sample that has values, there is nothing to weigh, so it is returned
    // unchanged.
    if (filled <= 1) return only != nullptr ? *only : std::vector<int32_t>{};
    std::sort(weighted.begin(), weighted.end());
    double total = 0;
    for (const auto& w : weighted) total += w.second;
    const size_t count = std::min(JSON_CALL_SAMPLE, weighted.size());
    std::vector<int32_t> merged;
    double reached = 0;
    size_t at = 0;
    for (size_t k = 0; k < count; ++k) {
        // The k-th merged value is the one where the running weight crosses the middle of the k-th
        // of count equal shares. With the two parts above, the total is 10100, and nearly every
        // merged value comes from the part whose values weigh 100.
        const double target = (static_cast<double>(k) + 0.5) / static_cast<double>(count) * total;
        while (at + 1 < weighted.size() && reached + weighted[at].second < target) reached += weighted[at++].second;
        merged.push_back(weighted[at].first);
    }
    return merged;
}

}  // namespace

LevelFigures figures_of(const LevelSummary& s) {
    LevelFigures f;
    std::vector<int32_t> win_ticks;
    std::vector<int32_t> first_in_box;
    int64_t hp_lost = 0;
    int64_t bot_ticks = 0;
    int64_t blocked = 0;
    for (const RoundResult& r : s.rounds) {
        f.rounds += 1;
        if (r.outcome == RoundOutcome::Won) {
            f.wins += 1;
            win_ticks.push_back(r.ticks);
        }
        if (r.outcome == RoundOutcome::Lost) f.losses += 1;
        if (r.outcome == RoundOutcome::TimedOut) f.timeouts += 1;
        if (is_fault(r.outcome)) f.faults += 1;
        hp_lost += r.hp_lost;
        f.bot_shots += r.bot_shots;
        f.hits_on_player += r.hits_on_player;
        bot_ticks += r.bot_ticks;
        blocked += r.blocked_bot_ticks;
        // A negative first_in_box_tick means the bot never reached the box, so that round stays
        // out of the median.
        if (r.first_in_box_tick >= 0) first_in_box.push_back(r.first_in_box_tick);
    }
    f.median_win_ticks = median(win_ticks);
    // The mean is taken over all rounds, faulted ones included, and is 0 when there are none.
    f.mean_hp_lost = f.rounds > 0 ? static_cast<double>(hp_lost) / f.rounds : 0;
    f.blocked_share = bot_ticks > 0 ? static_cast<double>(blocked) / static_cast<double>(bot_ticks) : 0;
    f.median_first_in_box = median(first_in_box);
    // An empty sample gives 0 here rather than median's -1. Nanoseconds become microseconds.
    f.median_call_us = s.call_ns.empty() ? 0 : median(s.call_ns) / 1000;
    f.worst_call_us = static_cast<double>(s.worst_call_ns) / 1000;
    return f;
}

std::string outcome_text(const RoundResult& r) {
    std::string text = outcome_name(r.outcome);
    switch (r.outcome) {
        case RoundOutcome::Crashed:
            // A signal is reported in preference to an exit code, and a negative exit code counts
            // as none recorded.
            if (r.signal != 0) {
                text += " (signal " + std::to_string(r.signal) + ")";
            } else if (r.exit_code >= 0) {
                text += " (exited with code " + std::to_string(r.exit_code) + ")";
            }
            break;
        case RoundOutcome::Corrupting:
            // Any fault other than WroteIntoWalls is reported as a write outside the memory area.
            text += r.fault == PluginFault::WroteIntoWalls ? " (wrote into the wall table)"
                                                           : " (wrote outside its memory area)";
            break;
        case RoundOutcome::BrokeRules:
        case RoundOutcome::FailedToLoad:
        case RoundOutcome::Failed:
            if (!r.detail.empty()) text += " (" + r.detail + ")";
            break;
        case RoundOutcome::Won:
        case RoundOutcome::Lost:
        case RoundOutcome::TimedOut:
        case RoundOutcome::Hung: break;
    }
    return text;
}

void print_table(std::FILE* out, const RunHeader& header, const std::vector<LevelSummary>& summaries,
                 bool show_output) {
    std::fprintf(out, "arena-lab battle: %d rounds per level, at most %d ticks each, seed %llu", header.rounds,
                 header.tick_limit, static_cast<unsigned long long>(header.seed));
    if (header.shards > 1) std::fprintf(out, ", part %d of %d", header.shard, header.shards);
    std::fprintf(out, "\n");
    // Summaries of one plug-in must sit next to each other, as merge_parts leaves them. A plug-in
    // that reappears later would get a second heading.
    for (size_t i = 0; i < summaries.size();) {
        std::vector<const LevelSummary*> group;
        size_t j = i;
        while (j < summaries.size() && summaries[j].plugin == summaries[i].plugin) group.push_back(&summaries[j++]);
        print_plugin(out, group, show_output);
        i = j;
    }
}

bool merge_parts(const std::vector<RunPart>& parts, RunHeader& header, std::vector<LevelSummary>& summaries,
                 std::vector<std::string>& missing, std::string& error) {
    summaries.clear();
    missing.clear();
    if (parts.empty()) {
        error = "no results to merge";
        return false;
    }
    const RunPart& first = parts.front();
    std::map<int32_t, const RunPart*> by_shard;
    for (const RunPart& part : parts) {
        const std::string difference = header_difference(part.header, first.header);
        if (!difference.empty()) {
            error = part.path + ": not a part of the same run as " + first.path + ": " + difference;
            return false;
        }
        // Two parts with the same shard number are refused, even if their contents differ.
        const auto [seen, added] = by_shard.emplace(part.header.shard, &part);
        if (!added) {
            error = seen->second->path + " and " + part.path + " are both part " + std::to_string(part.header.shard) +
                    " of " + std::to_string(part.header.shards);
            return false;
        }
    }
    // The merged run is reported as part 1 of 1, so print_table names no part.
    header = first.header;
    header.shard = 1;
    header.shards = 1;
    // Parts never given are listed from 1. Of 5 parts with 1 and 3 given, the line reads "parts 2,
    // 4-5 of 5 not given".
    if (static_cast<int64_t>(by_shard.size()) < first.header.shards) {
        std::vector<int64_t> absent;
        for (int32_t n = 1; n <= first.header.shards; ++n) {
            if (by_shard.count(n) == 0) absent.push_back(n);
        }
        missing.push_back((absent.size() == 1 ? "part " : "parts ") + number_ranges(absent) + " of " +
                          std::to_string(first.header.shards) + " not given");
    }

    const size_t level_count = header.levels.size();
    // There is one cell per plug-in and level, at p * level_count + l, so the summaries come out
    // plug-in by plug-in in the header's order.
    std::vector<MergeCell> cells(header.plugins.size() * level_count);
    for (const RunPart& part : parts) {
        for (const LevelSummary& s : part.summaries) {
            const size_t p = static_cast<size_t>(
                std::find(header.plugins.begin(), header.plugins.end(), s.plugin) - header.plugins.begin());
            const size_t l = static_cast<size_t>(
                std::find(header.levels.begin(), header.levels.end(), s.level) - header.levels.begin());
            // find gives the end position for a name the header lacks, which makes the index equal
            // to the size.
            if (p >= header.plugins.size() || l >= level_count) {
                error = part.path + ": results of " + s.plugin + " on level " + s.level + ", which the run has not";
                return false;
            }
            MergeCell& cell = cells[p * level_count + l];
            // The first part to hold a cell fixes its identity, and each later part must agree on
            // size, seeding and load error.
            if (cell.source == nullptr) {
                cell.source = &part;
                cell.summary.plugin = s.plugin;
                cell.summary.level = s.level;
                cell.summary.player_size = s.player_size;
                cell.summary.plugin_seeded = s.plugin_seeded;
                cell.summary.load_error = s.load_error;
            } else if (cell.summary.player_size != s.player_size || cell.summary.plugin_seeded != s.plugin_seeded ||
                       cell.summary.load_error != s.load_error) {
                error = cell.source->path + " and " + part.path + " disagree about " + s.plugin + " on level " +
                        s.level + " (the player's size, whether the plug-in is seeded or whether it loads)";
                return false;
            }
            // load_output comes from the first part that has any.
            if (cell.summary.load_output.empty()) cell.summary.load_output = s.load_output;
            for (const RoundResult& r : s.rounds) {
                cell.rounds.emplace_back(&part, r.round);
                cell.summary.rounds.push_back(r);
            }
            // Call and odd-command counts add up, and the worst call is the worst over all parts.
            cell.summary.calls += s.calls;
            cell.summary.odd_commands += s.odd_commands;
            cell.summary.worst_call_ns = std::max(cell.summary.worst_call_ns, s.worst_call_ns);
            cell.samples.emplace_back(&s.call_ns, s.calls);
        }
    }

    for (MergeCell& cell : cells) {
        const size_t index = static_cast<size_t>(&cell - cells.data());
        const std::string& plugin = header.plugins[index / level_count];
        const std::string& level = header.levels[index % level_count];
        // A cell no part held is reported as missing all of its rounds and adds no summary.
        if (cell.source == nullptr) {
            missing.push_back(plugin + " on level " + level + ": all " + std::to_string(header.rounds) + " rounds");
            continue;
        }
        // A stable sort by round number puts duplicates side by side for the check below.
        std::stable_sort(cell.rounds.begin(), cell.rounds.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<int64_t> absent;
        int32_t expected = 0;
        for (size_t i = 0; i < cell.rounds.size(); ++i) {
            const int32_t round = cell.rounds[i].second;
            if (i > 0 && round == cell.rounds[i - 1].second) {
                error = "round " + std::to_string(round + 1) + " of " + plugin + " on level " + level + " is in both " +
                        cell.rounds[i - 1].first->path + " and " + cell.rounds[i].first->path;
                return false;
            }
            // Gaps are listed from 1. With 5 rounds where rounds 0, 1 and 3 are held, absent gets
            // 3 here and 5 from the loop after.
            for (; expected < round; ++expected) absent.push_back(expected + 1);
            expected = round + 1;
        }
        for (; expected < header.rounds; ++expected) absent.push_back(expected + 1);
        if (!absent.empty()) {
            missing.push_back(plugin + " on level " + level + ": " + (absent.size() == 1 ? "round " : "rounds ") +
                              number_ranges(absent));
        }
        std::stable_sort(cell.summary.rounds.begin(), cell.summary.rounds.end(),
                         [](const RoundResult& a, const RoundResult& b) { return a.round < b.round; });
        // The call figures come from the parts' weighted samples, not from a plain concatenation.
        cell.summary.call_ns = merged_sample(cell.samples);
        summaries.push_back(std::move(cell.summary));
    }
    return true;
}
