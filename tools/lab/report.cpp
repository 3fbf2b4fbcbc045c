#include "tools/lab/report.h"

#include <algorithm>

namespace {

template <typename T>
double median(std::vector<T> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? static_cast<double>(values[n / 2])
                      : (static_cast<double>(values[n / 2 - 1]) + static_cast<double>(values[n / 2])) / 2;
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string fault_text(const RoundResult& r) {
    std::string text = outcome_name(r.outcome);
    if (r.outcome == RoundOutcome::Crashed && r.signal != 0) text += " (signal " + std::to_string(r.signal) + ")";
    if (r.outcome == RoundOutcome::Corrupting) {
        text += r.fault == PluginFault::WroteIntoWalls ? " (wrote into the wall table)"
                                                       : " (wrote outside its memory area)";
    }
    if (r.outcome == RoundOutcome::BrokeRules || r.outcome == RoundOutcome::FailedToLoad || r.outcome == RoundOutcome::Failed) text += " (" + r.detail + ")";
    if (r.outcome == RoundOutcome::Crashed && r.exit_code >= 0) text += " (exited with code " + std::to_string(r.exit_code) + ")";
    return text + " at tick " + std::to_string(r.fault_tick);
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
        if (r.first_in_box_tick >= 0) first_in_box.push_back(r.first_in_box_tick);
    }
    f.median_win_ticks = median(win_ticks);
    f.mean_hp_lost = f.rounds > 0 ? static_cast<double>(hp_lost) / f.rounds : 0;
    f.blocked_share = bot_ticks > 0 ? static_cast<double>(blocked) / static_cast<double>(bot_ticks) : 0;
    f.median_first_in_box = median(first_in_box);
    f.median_call_us = s.call_ns.empty() ? 0 : median(s.call_ns) / 1000;
    f.worst_call_us = static_cast<double>(s.worst_call_ns) / 1000;
    return f;
}

void print_table(std::FILE* out, const RunHeader&, const std::vector<LevelSummary>& summaries, bool) {
    std::string plugin;
    for (const LevelSummary& s : summaries) {
        if (s.plugin != plugin) {
            plugin = s.plugin;
            std::fprintf(out, "\n%s%s\n", plugin.c_str(),
                         s.plugin_seeded ? " (seeded by the lab through bot_seed)"
                                         : " (no bot_seed: the plug-in's own randomness, not repeatable)");
            std::fprintf(out, "%-12s %4s %6s %5s %5s %8s %7s %9s %6s %8s %8s %10s %10s\n", "level", "size", "rounds",
                         "wins", "lost", "win-tick", "hp-lost", "bot-shots", "hits", "blocked", "in-box", "call-us",
                         "worst-us");
        }
        const LevelFigures f = figures_of(s);
        char win_ticks[32] = "-";
        if (f.median_win_ticks >= 0) std::snprintf(win_ticks, sizeof win_ticks, "%.0f", f.median_win_ticks);
        char in_box[32] = "never";
        if (f.median_first_in_box >= 0) std::snprintf(in_box, sizeof in_box, "%.0f", f.median_first_in_box);
        std::fprintf(out, "%-12s %4u %6d %5d %5d %8s %7.1f %9lld %6lld %7.1f%% %8s %10.2f %10.2f\n",
                     s.level.c_str(), s.player_size, f.rounds, f.wins, f.losses, win_ticks, f.mean_hp_lost,
                     static_cast<long long>(f.bot_shots), static_cast<long long>(f.hits_on_player),
                     f.blocked_share * 100, in_box, f.median_call_us, f.worst_call_us);
        for (size_t i = 0; i < s.rounds.size(); ++i) {
            if (!is_fault(s.rounds[i].outcome)) continue;
            std::fprintf(out, "    round %zu: %s\n", i + 1, fault_text(s.rounds[i]).c_str());
        }
        if (s.odd_commands > 0) {
            std::fprintf(out, "    %lld commands had bits the game ignores\n", static_cast<long long>(s.odd_commands));
        }
    }
}

bool write_json(const std::string& path, const RunHeader&, const std::vector<LevelSummary>& summaries, std::string&) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    std::fprintf(out, "[\n");
    for (size_t i = 0; i < summaries.size(); ++i) {
        const LevelSummary& s = summaries[i];
        const LevelFigures f = figures_of(s);
        std::fprintf(out,
                     "  {\"plugin\": %s, \"level\": %s, \"player_size\": %u, \"plugin_seeded\": %s,\n"
                     "   \"rounds\": %d, \"wins\": %d, \"losses\": %d, \"timeouts\": %d, \"faults\": %d,\n"
                     "   \"median_ticks_to_win\": %s, \"mean_hp_lost\": %.3f, \"bot_shots\": %lld,\n"
                     "   \"hits_on_player\": %lld, \"blocked_share\": %.4f, \"median_first_in_box_tick\": %s,\n"
                     "   \"plugin_calls\": %lld, \"odd_commands\": %lld, \"median_call_us\": %.3f, "
                     "\"worst_call_us\": %.3f,\n   \"round_results\": [",
                     json_string(s.plugin).c_str(), json_string(s.level).c_str(), s.player_size,
                     s.plugin_seeded ? "true" : "false", f.rounds, f.wins, f.losses, f.timeouts, f.faults,
                     f.median_win_ticks >= 0 ? std::to_string(f.median_win_ticks).c_str() : "null", f.mean_hp_lost,
                     static_cast<long long>(f.bot_shots), static_cast<long long>(f.hits_on_player), f.blocked_share,
                     f.median_first_in_box >= 0 ? std::to_string(f.median_first_in_box).c_str() : "null",
                     static_cast<long long>(s.calls), static_cast<long long>(s.odd_commands), f.median_call_us,
                     f.worst_call_us);
        for (size_t r = 0; r < s.rounds.size(); ++r) {
            const RoundResult& rr = s.rounds[r];
            std::fprintf(out, "%s{\"outcome\": %s, \"ticks\": %d", r == 0 ? "" : ", ",
                         json_string(outcome_name(rr.outcome)).c_str(), rr.ticks);
            if (is_fault(rr.outcome)) std::fprintf(out, ", \"fault_tick\": %d", rr.fault_tick);
            if (rr.outcome == RoundOutcome::Crashed) std::fprintf(out, ", \"signal\": %d", rr.signal);
            std::fprintf(out, "}");
        }
        std::fprintf(out, "]}%s\n", i + 1 < summaries.size() ? "," : "");
    }
    std::fprintf(out, "]\n");
    return std::fclose(out) == 0;
}

bool read_json(const std::string&, RunHeader&, std::vector<LevelSummary>&, std::string& error) {
    error = "not yet";
    return false;
}
