// arena-lab: the bot lab. Runs headless battles between the autopilot and
// bot plug-ins on the game's levels and reports how they went.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arena_version.h"
#include "tools/lab/battle.h"
#include "tools/lab/lab_level.h"
#include "sim/replay.h"
#include "tools/lab/replay_media.h"
#include "tools/lab/report.h"

namespace {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

const char* const MAIN_HELP =
    "Usage: arena-lab COMMAND [ARGUMENTS]\n"
    "       arena-lab --version\n"
    "\n"
    "The bot lab: headless battles between the autopilot (the player's side)\n"
    "and bot plug-ins, through the game's own tick, level loader and rules.\n"
    "\n"
    "Commands:\n"
    "  battle    run rounds of plug-ins against the autopilot and print a table\n"
    "  replay    run a replay file again and check it, or make pictures of it\n"
    "\n"
    "Every command has --help.\n";

const char* const REPLAY_HELP =
    "Usage: arena-lab replay FILE [--gif OUT.gif] [--frames DIR] [--every N]\n"
    "\n"
    "Runs a replay file (from arena-lab battle --record or arena --record)\n"
    "again through the game's tick, with the recorded inputs and plug-in\n"
    "commands and no plug-in, and compares the world with the checksums in\n"
    "the file. Prints \"replay matches\" or the first tick after which the\n"
    "world differs.\n"
    "\n"
    "Options:\n"
    "  --gif OUT.gif  draw the replay, with the game's own frame composition,\n"
    "                 into an animated GIF\n"
    "  --frames DIR   draw it into PNG files DIR/frameTTTTTT.png (T the tick)\n"
    "  --every N      a frame every N ticks (default 2: 10 frames a second)\n"
    "  --data DIR     where the game's font is, for the hit points (default:\n"
    "                 as for battle)\n"
    "\n"
    "Exit code: 0 when the replay matches, 1 when it differs or the file\n"
    "cannot be read or pictures cannot be written, 2 for a wrong command line.\n";

const char* const BATTLE_HELP =
    "Usage: arena-lab battle [OPTIONS] PLUGIN...\n"
    "\n"
    "Runs rounds of the autopilot against the bots of each PLUGIN (a shared\n"
    "library exporting bot_move, given by its path) on each level, and prints\n"
    "a table per plug-in: rounds, the player's wins and losses, the median\n"
    "ticks to a win, the hit points the player lost per round, the bots' shots\n"
    "and hits on the player, the share of ticks the bots spent blocked, the\n"
    "median tick a bot first had the player in its aiming box, and the\n"
    "plug-in's time per call (median and worst, in microseconds).\n"
    "\n"
    "Every round runs in a process of its own: a plug-in that crashes, hangs\n"
    "in a call (more processor time than the call limit, or stuck for 20\n"
    "times the limit, a second at least), or writes outside its bot's\n"
    "memory area (or into the wall table) ends only that round, which is\n"
    "reported as crashed, hung or corrupting with its tick.\n"
    "\n"
    "A plug-in may export void bot_seed(uint64_t): the lab then gives it each\n"
    "round's seed, and a run with the same --seed repeats. A plug-in without\n"
    "it (the sample seeds from the clock) is measured as it behaves.\n"
    "\n"
    "Options:\n"
    "  --level L        a level: a number 0..10 (a shipped level), a range\n"
    "                   such as 1-10, 'all' (0-10), or a level file, packed or\n"
    "                   its UTF-8 source; may be repeated (default: all)\n"
    "  --size N         the player's size on every level; by default a shipped\n"
    "                   level gets the size of a straight run through the\n"
    "                   levels from a new game, a file its own\n"
    "  --rounds N       rounds per plug-in and level (default 20)\n"
    "  --ticks N        the tick limit of a round (default 3000)\n"
    "  --seed N         the seed of the lab's own choices (default 1)\n"
    "  --call-limit MS  a plug-in call using more processor time is a hang\n"
    "                   (default 50)\n"
    "  --data DIR       the folder of the shipped levels (default: the folder\n"
    "                   of arena-lab when it holds them, else the installed\n"
    "                   game's, else the current one)\n"
    "  --json FILE      also write the results as JSON\n"
    "  --record DIR     write every round that ends as a replay file in DIR\n"
    "                   (PLUGIN-levelLEVEL-roundNN.replay); a round that\n"
    "                   crashed or hung leaves none\n"
    "  --checksum-every N  a checksum of the world every N ticks in the\n"
    "                   replays (default 1)\n"
    "\n"
    "Exit code: 0 when every round ran (whatever its outcome), 1 when a\n"
    "plug-in or a level could not be loaded, 2 for a wrong command line.\n";

int usage_error(const char* help, const std::string& message) {
    std::fprintf(stderr, "arena-lab: %s\n\n%s", message.c_str(), help);
    return EXIT_USAGE;
}

bool parse_count(const std::string& s, int64_t low, int64_t high, int64_t& value) {
    if (s.empty() || s.size() > 19) return false;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

std::string default_data_dir() {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, static_cast<size_t>(n));
        dir = dir.substr(0, dir.rfind('/'));
        if (access((dir + "/level0.dat").c_str(), R_OK) == 0) return dir;
#ifdef ARENA_LAB_INSTALLED_DATA
        // An installed lab finds the installed levels, relative to its own folder.
        const std::string installed = dir + "/" + ARENA_LAB_INSTALLED_DATA;
        if (access((installed + "/level0.dat").c_str(), R_OK) == 0) return installed;
#endif
    }
    return ".";
}

// Adds the levels one --level names.
bool expand_level(const std::string& arg, std::vector<std::string>& levels) {
    if (arg == "all") {
        for (int n = 0; n <= 10; ++n) levels.push_back(std::to_string(n));
        return true;
    }
    const size_t dash = arg.find('-');
    int64_t from = 0;
    int64_t to = 0;
    if (dash != std::string::npos && parse_count(arg.substr(0, dash), 0, 10, from) &&
        parse_count(arg.substr(dash + 1), 0, 10, to)) {
        if (from > to) return false;
        for (int64_t n = from; n <= to; ++n) levels.push_back(std::to_string(n));
        return true;
    }
    levels.push_back(arg);
    return true;
}

struct Progress {
    int64_t done = 0;
    int64_t total = 0;
};

void draw_progress(void* context) {
    auto* p = static_cast<Progress*>(context);
    p->done += 1;
    constexpr int WIDTH = 40;
    const int filled = static_cast<int>(p->done * WIDTH / (p->total > 0 ? p->total : 1));
    std::fprintf(stderr, "\r[%.*s%*s] %lld/%lld rounds", filled, "########################################",
                 WIDTH - filled, "", static_cast<long long>(p->done), static_cast<long long>(p->total));
    if (p->done == p->total) std::fprintf(stderr, "\r%*s\r", WIDTH + 30, "");
    std::fflush(stderr);
}

int run_battle(const std::vector<std::string>& args) {
    BattleOptions options;
    std::vector<std::string> plugin_paths;
    std::vector<std::string> level_args;
    std::string data_dir;
    std::string json_path;
    uint32_t size = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return std::fputs(BATTLE_HELP, stdout), EXIT_DONE;
        const bool takes_value = a == "--level" || a == "--size" || a == "--rounds" || a == "--ticks" ||
                                 a == "--seed" || a == "--call-limit" || a == "--data" || a == "--json" ||
                                 a == "--record" || a == "--checksum-every";
        if (takes_value) {
            if (i + 1 >= args.size()) return usage_error(BATTLE_HELP, a + " needs a value");
            const std::string& v = args[++i];
            int64_t n = 0;
            if (a == "--level") {
                if (!expand_level(v, level_args)) return usage_error(BATTLE_HELP, "bad level range " + v);
            } else if (a == "--data") {
                data_dir = v;
            } else if (a == "--json") {
                json_path = v;
            } else if (a == "--record") {
                options.record_dir = v;
            } else if (a == "--checksum-every") {
                if (!parse_count(v, 1, 1000000, n)) return usage_error(BATTLE_HELP, "--checksum-every takes 1..1000000");
                options.checksum_every = static_cast<uint32_t>(n);
            } else if (a == "--seed") {
                if (!parse_count(v, 0, INT64_MAX, n)) return usage_error(BATTLE_HELP, "bad seed " + v);
                options.seed = static_cast<uint64_t>(n);
            } else if (a == "--size") {
                if (!parse_count(v, 7, 10000, n)) return usage_error(BATTLE_HELP, "--size takes 7..10000");
                size = static_cast<uint32_t>(n);
            } else if (a == "--rounds") {
                if (!parse_count(v, 1, 100000, n)) return usage_error(BATTLE_HELP, "--rounds takes 1..100000");
                options.rounds = static_cast<int32_t>(n);
            } else if (a == "--ticks") {
                if (!parse_count(v, 1, 100000000, n)) return usage_error(BATTLE_HELP, "--ticks takes 1..100000000");
                options.tick_limit = static_cast<int32_t>(n);
            } else {
                if (!parse_count(v, 1, 600000, n)) return usage_error(BATTLE_HELP, "--call-limit takes 1..600000");
                options.call_limit_ms = static_cast<int32_t>(n);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(BATTLE_HELP, "unknown option " + a);
        } else {
            plugin_paths.push_back(a);
        }
    }
    if (plugin_paths.empty()) return usage_error(BATTLE_HELP, "no plug-in given");
    if (level_args.empty()) expand_level("all", level_args);
    if (data_dir.empty()) data_dir = default_data_dir();

    std::vector<LabLevel> levels;
    for (const std::string& l : level_args) {
        LabLevel level;
        std::string error;
        if (!resolve_level(l, data_dir, size, level, error)) {
            std::fprintf(stderr, "arena-lab: %s\n", error.c_str());
            return EXIT_FAILED;
        }
        levels.push_back(level);
    }
    if (!options.record_dir.empty() && access(options.record_dir.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "arena-lab: %s: cannot write there\n", options.record_dir.c_str());
        return EXIT_FAILED;
    }
    std::vector<PluginInfo> plugins;
    for (const std::string& p : plugin_paths) plugins.push_back(probe_plugin(p, options));
    std::vector<RoundJob> jobs;
    for (size_t p = 0; p < plugins.size(); ++p)
        for (size_t l = 0; l < levels.size(); ++l)
            for (int32_t r = 0; r < options.rounds; ++r) jobs.push_back(RoundJob{p, l, r});
    Progress progress;
    progress.total = static_cast<int64_t>(jobs.size());
    const bool show_progress = isatty(STDERR_FILENO) != 0;
    const char* jobs_env = std::getenv("LAB_JOBS");
    if (jobs_env != nullptr) options.jobs = std::atoi(jobs_env);
    std::vector<RoundResult> results = run_rounds(plugins, levels, jobs, options, show_progress ? draw_progress : nullptr, &progress);
    std::vector<LevelSummary> summaries;
    for (size_t p = 0; p < plugins.size(); ++p)
        for (size_t l = 0; l < levels.size(); ++l) {
            std::vector<RoundResult> rounds;
            for (size_t j = 0; j < jobs.size(); ++j) if (jobs[j].plugin == p && jobs[j].level == l) rounds.push_back(results[j]);
            summaries.push_back(summarize(plugins[p], levels[l], rounds));
        }
    std::printf("arena-lab battle: %d rounds per level, at most %d ticks each, seed %llu\n", options.rounds,
                options.tick_limit, static_cast<unsigned long long>(options.seed));
    RunHeader header;
    print_table(stdout, header, summaries, false);
    std::string werror;
    if (!json_path.empty() && !write_json(json_path, header, summaries, werror)) {
        std::fprintf(stderr, "arena-lab: %s: cannot write the file\n", json_path.c_str());
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    bytes.clear();
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    const bool ok = std::ferror(in) == 0;
    std::fclose(in);
    return ok;
}

int run_replay(const std::vector<std::string>& args) {
    ReplayMediaOptions media;
    std::string file;
    std::string data_dir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return std::fputs(REPLAY_HELP, stdout), EXIT_DONE;
        if (a == "--gif" || a == "--frames" || a == "--every" || a == "--data") {
            if (i + 1 >= args.size()) return usage_error(REPLAY_HELP, a + " needs a value");
            const std::string& v = args[++i];
            int64_t n = 0;
            if (a == "--gif") {
                media.gif_path = v;
            } else if (a == "--frames") {
                media.frames_dir = v;
            } else if (a == "--data") {
                data_dir = v;
            } else {
                if (!parse_count(v, 1, 1000000, n)) return usage_error(REPLAY_HELP, "--every takes 1..1000000");
                media.every = static_cast<int32_t>(n);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(REPLAY_HELP, "unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return usage_error(REPLAY_HELP, "one replay file at a time");
        }
    }
    if (file.empty()) return usage_error(REPLAY_HELP, "no replay file given");
    std::vector<uint8_t> bytes;
    if (!read_whole_file(file, bytes)) {
        std::fprintf(stderr, "arena-lab: %s: cannot read the file\n", file.c_str());
        return EXIT_FAILED;
    }
    if (data_dir.empty()) data_dir = default_data_dir();
    if (access((data_dir + "/font_1.dat").c_str(), R_OK) == 0) media.font_path = data_dir + "/font_1.dat";
    route_bot_move_to_replay();
    std::string error;
    ReplayOutcome outcome;
    if (media.gif_path.empty() && media.frames_dir.empty()) {
        outcome = replay_run(bytes.data(), bytes.size(), nullptr, nullptr);
    } else {
        outcome = replay_with_media(bytes, media, error);
    }
    if (outcome.verdict == ReplayVerdict::Unreadable) {
        std::fprintf(stderr, "arena-lab: %s: error: %s\n", file.c_str(), outcome.message);
        return EXIT_FAILED;
    }
    if (outcome.verdict == ReplayVerdict::Differs) {
        std::printf("replay differs: the world differs after tick %lld", static_cast<long long>(outcome.differing_tick));
        if (outcome.last_matching_tick >= 0) {
            std::printf(" (it last matched after tick %lld)", static_cast<long long>(outcome.last_matching_tick));
        }
        std::printf("\n");
    } else {
        std::printf("replay matches (%lld ticks)\n", static_cast<long long>(outcome.ticks));
    }
    if (!error.empty()) {
        std::fprintf(stderr, "arena-lab: %s\n", error.c_str());
        return EXIT_FAILED;
    }
    return outcome.verdict == ReplayVerdict::Matches ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage_error(MAIN_HELP, "no command given");
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") return std::fputs(MAIN_HELP, stdout), EXIT_DONE;
    if (command == "--version") return std::printf("arena-lab %s\n", ARENA_VERSION), EXIT_DONE;
    if (command == "battle") return run_battle(args);
    if (command == "replay") return run_replay(args);
    return usage_error(MAIN_HELP, "unknown command " + command);
}
