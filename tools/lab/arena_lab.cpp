// arena-lab: the bot lab. Runs headless battles between the autopilot and
// bot plug-ins on the game's levels and reports how they went.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arena_version.h"
#include "sim/replay.h"
#include "tools/lab/battle.h"
#include "tools/lab/host_link.h"
#include "tools/lab/lab_files.h"
#include "tools/lab/lab_level.h"
#include "tools/lab/replay_media.h"
#include "tools/lab/report.h"

namespace {

// The help texts below quote these exit values, so changing one means changing the texts too.
constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_CUT_REPLAY = 3;  // a cut replay file that matches as far as it goes

// Shipped levels are numbered 0 to this value; 'all', the default level list and the range checks
// use it, while the error texts and help spell out 0-10 and 0..10 by hand.
constexpr int64_t LAST_SHIPPED_LEVEL = 10;

// Printed to stdout with exit 0 for --help, -h or help given as the command; each command's own
// help is printed the same way from its handler.
const char* const MAIN_HELP =
    "Usage: arena-lab COMMAND [ARGUMENTS]\n"
    "       arena-lab --version\n"
    "\n"
    "The bot lab: headless battles between the autopilot (the player's side)\n"
    "and bot plug-ins, through the game's own tick, level loader and rules.\n"
    "\n"
    "Commands:\n"
    "  battle    run rounds of plug-ins against the autopilot and print a table\n"
    "  merge     put the parts of a run made with battle --shard into one table\n"
    "  replay    run a replay file again and check it, or make pictures of it\n"
    "\n"
    "Every command has --help.\n";

const char* const REPLAY_HELP =
    "Usage: arena-lab replay FILE [--gif OUT.gif] [--frames DIR] [--every N]\n"
    "                        [--data DIR]\n"
    "\n"
    "Runs a replay file (from arena-lab battle --record or arena --record)\n"
    "again through the game's tick, with the recorded inputs and plug-in\n"
    "commands and no plug-in, and compares the world with the checksums in\n"
    "the file. Prints \"replay matches\" or the first tick after which the\n"
    "world differs.\n"
    "\n"
    "A file cut short (arena --record writes its file as play goes, so a\n"
    "crash or a kill of the game leaves one without its closing record) is\n"
    "run up to its last complete record, pictures included: it prints\n"
    "\"replay matches up to tick N\" and where the file ends. A file with a\n"
    "record that cannot be right, or a whole file whose closing hash does\n"
    "not match, is refused.\n"
    "\n"
    "Options:\n"
    "  --gif OUT.gif  draw the replay, with the game's own frame composition,\n"
    "                 into an animated GIF (its folder is made when missing)\n"
    "  --frames DIR   draw it into PNG files DIR/frameTTTTTT.png (T the tick;\n"
    "                 DIR is made when missing)\n"
    "  --every N      a frame every N ticks (default 2: 10 frames a second)\n"
    "  --data DIR     where the game's font is, for the hit points (default:\n"
    "                 as for battle)\n"
    "\n"
    "Exit code: 0 when the replay matches, 1 when it differs or the file\n"
    "cannot be read or pictures cannot be written, 2 for a wrong command line,\n"
    "3 when a cut file matches up to where it ends.\n";

// run_battle changes rounds, tick_limit, seed and call_limit_ms only when their option is given,
// so the defaults quoted here are whatever BattleOptions starts with.
const char* const BATTLE_HELP =
    "Usage: arena-lab battle [OPTIONS] PLUGIN...\n"
    "\n"
    "Runs rounds of the autopilot against the bots of each PLUGIN (a shared\n"
    "library exporting bot_move, given by its path) on each level, and prints\n"
    "a table per plug-in: rounds, the player's wins and losses, rounds that\n"
    "ran out of ticks, the median ticks to a win, the hit points the player\n"
    "lost per round, the bots' shots and hits on the player, the share of\n"
    "ticks the bots spent blocked, the median tick a bot first had the player\n"
    "in its aiming box, and the plug-in's time per call (median and worst, in\n"
    "microseconds, a round trip to its host).\n"
    "\n"
    "No plug-in code runs in the lab: each round's plug-in runs in a host\n"
    "process of its own (arena-lab-host), locked down before it loads the\n"
    "plug-in: a session of its own with no terminal, limits on memory,\n"
    "processor time and files, and a filter that refuses every system call\n"
    "a bot has no use for (no files, no network, no new processes). It may\n"
    "compute, use memory within its limit, and print: with --plugin-output\n"
    "the table shows what it printed. A round that does not end in a win, a\n"
    "loss or the tick limit is listed with its tick as crashed (a signal, or\n"
    "an exit of its own), hung (a call over the call limit, or stuck for\n"
    "twenty times as long, a second at least, or busy between calls),\n"
    "corrupting (wrote outside its bot's memory area or into the wall table),\n"
    "broke the rules (a refused system call, named), failed to load, or\n"
    "failed (the lab itself could not run it). A plug-in that does not load\n"
    "is reported once with the reason; the other plug-ins still run.\n"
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
    "  --jobs N         rounds run side by side (default: the processors online)\n"
    "  --shard I/N      run only part I of N of the run: the run's rounds,\n"
    "                   plug-in by plug-in, level by level, round by round, are\n"
    "                   dealt out in turn (round k of that list to part\n"
    "                   k mod N + 1); 'arena-lab merge' puts the parts' --json\n"
    "                   files together\n"
    "  --plugin-output  show what the plug-in printed, under each round\n"
    "  --data DIR       the folder of the shipped levels (default: the folder\n"
    "                   of arena-lab when it holds them, else the installed\n"
    "                   game's, else the current one)\n"
    "  --json FILE      also write the results as JSON (its folder is made\n"
    "                   when missing)\n"
    "  --record DIR     write every round as a replay file in DIR (made when\n"
    "                   missing): PLUGIN-levelLEVEL-roundNN.replay; a faulty\n"
    "                   round's replay ends where the fault came\n"
    "  --checksum-every N  a checksum of the world every N ticks in the\n"
    "                   replays (default 1)\n"
    "\n"
    "Exit code: 0 when the lab ran every round (whatever its outcome, a\n"
    "plug-in that failed to load or broke the rules included), 1 when the\n"
    "lab itself could not (a level that does not load, a round that failed,\n"
    "the JSON not written), 2 for a wrong command line.\n";

const char* const MERGE_HELP =
    "Usage: arena-lab merge PART.json... [--json FILE] [--plugin-output]\n"
    "\n"
    "Puts the parts of one run, each written by 'arena-lab battle --shard I/N\n"
    "--json PART.json', back together and prints the run's table, the same\n"
    "as one battle without --shard would print (but for the call times,\n"
    "which come from other machines). Parts of different runs (other\n"
    "rounds, tick limit, seed, call limit, number of parts, plug-ins or\n"
    "levels) and a round given twice are refused; parts and rounds that are\n"
    "not there are named.\n"
    "\n"
    "Options:\n"
    "  --json FILE      also write the whole run's results as JSON\n"
    "  --plugin-output  show what the plug-in printed, under each round\n"
    "\n"
    "Exit code: 0 when every round of the run is there and ran, 1 when a part\n"
    "cannot be read or does not belong, rounds are missing, a round failed or\n"
    "the JSON was not written, 2 for a wrong command line.\n";

// A wrong command line: the error and where to find help, not the help.
int usage_error(const char* command, const std::string& message) {
    // An empty command gives "Try 'arena-lab --help'" and a command such as battle gives "Try
    // 'arena-lab battle --help'", so the space is printed only when there is a command.
    std::fprintf(stderr, "arena-lab: %s\nTry 'arena-lab%s%s --help'.\n", message.c_str(), *command ? " " : "",
                 command);
    return EXIT_USAGE;
}

// For errors found after the command line was accepted: the message goes to stderr and the exit
// code is 1, not the usage code 2.
int failure(const std::string& message) {
    std::fprintf(stderr, "arena-lab: %s\n", message.c_str());
    return EXIT_FAILED;
}

bool parse_count(const std::string& s, int64_t low, int64_t high, int64_t& value) {
    // Only plain decimal digits pass: the first-character test turns away signs and spaces that
    // strtoll would accept, and 19 is the length of INT64_MAX, so anything longer is refused
    // before conversion.
    if (s.empty() || s.size() > 19 || s[0] < '0' || s[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // end must reach the terminator, so "5x" fails; errno catches 19-digit values above INT64_MAX
    // such as 9999999999999999999. On failure value is left as it was.
    if (*end != '\0' || errno != 0 || v < low || v > high) return false;
    value = v;
    return true;
}

// An empty string is not all digits, so an argument such as "-3" or "3-" splits with an empty side
// and is never taken for a range.
bool all_digits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// Adds the levels one --level names; false with a reason for a level
// number or range that no shipped level answers (and no file has the name).
bool expand_level(const std::string& arg, std::vector<std::string>& levels, std::string& error) {
    if (arg == "all") {
        for (int64_t n = 0; n <= LAST_SHIPPED_LEVEL; ++n) levels.push_back(std::to_string(n));
        return true;
    }
    // A name that exists in the current folder is always a file, even "3" or "1-4"; a number means
    // a shipped level only when no such file is there.
    const bool is_file = access(arg.c_str(), F_OK) == 0;
    const size_t dash = arg.find('-');
    const bool looks_like_range = dash != std::string::npos && all_digits(arg.substr(0, dash)) &&
                                  all_digits(arg.substr(dash + 1));
    int64_t from = 0;
    int64_t to = 0;
    // "2-4" adds 2, 3 and 4; "4-2" and "9-12" are refused because from > to or a bound lies past
    // the last shipped level.
    if (looks_like_range && !is_file) {
        if (!parse_count(arg.substr(0, dash), 0, LAST_SHIPPED_LEVEL, from) ||
            !parse_count(arg.substr(dash + 1), 0, LAST_SHIPPED_LEVEL, to) || from > to) {
            error = "no levels " + arg + ": the shipped levels are 0-10 (a level file is given by its path)";
            return false;
        }
        for (int64_t n = from; n <= to; ++n) levels.push_back(std::to_string(n));
        return true;
    }
    if (all_digits(arg) && !is_file) {
        if (!parse_count(arg, 0, LAST_SHIPPED_LEVEL, from)) {
            error = "no level " + arg + ": the shipped levels are 0-10 (a level file is given by its path)";
            return false;
        }
        levels.push_back(std::to_string(from));  // "05" is level 5, and the same level as "5"
        return true;
    }
    // Anything else is kept as given, as the path of a level file; whether it exists or loads is
    // only found out by resolve_level later.
    levels.push_back(arg);
    return true;
}

// "I/N" with 1 <= I <= N.
bool parse_shard(const std::string& s, int32_t& shard, int32_t& shards) {
    const size_t slash = s.find('/');
    int64_t i = 0;
    int64_t n = 0;
    // N is parsed first so that it can bound I: "3/2" and "0/2" fail, and "2/2" gives part 2 of 2.
    if (slash == std::string::npos || !parse_count(s.substr(slash + 1), 1, 1000000, n) ||
        !parse_count(s.substr(0, slash), 1, n, i)) {
        return false;
    }
    shard = static_cast<int32_t>(i);
    shards = static_cast<int32_t>(n);
    return true;
}

// The first name given twice, or null.
const std::string* given_twice(const std::vector<std::string>& names) {
    // Names are compared as plain strings, so "./bot.so" and "bot.so" count as two names; the
    // returned pointer points into names.
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (names[i] == names[j]) return &names[i];
        }
    }
    return nullptr;
}

// Makes dir and the folders above it, as mkdir -p does.
bool make_folders(const std::string& dir, std::string& error) {
    // Creates each prefix that ends before a '/': "out/a/b" makes "out", then "out/a", then
    // "out/a/b". A leading '/' gives an empty prefix, which is skipped, and a trailing or doubled
    // '/' repeats a prefix, which EEXIST lets through.
    for (size_t at = 0; at <= dir.size();) {
        size_t next = dir.find('/', at);
        if (next == std::string::npos) next = dir.size();
        const std::string path = dir.substr(0, next);
        if (!path.empty() && mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
            error = path + ": cannot make the folder: " + std::strerror(errno);
            return false;
        }
        at = next + 1;
    }
    struct stat info {};
    // mkdir also reports EEXIST for an existing plain file, so this last step checks that dir
    // really is a folder.
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = dir + ": not a folder";
        return false;
    }
    return true;
}

// Checks that a file of results can be written, making its folder when it
// is missing: told before the first round, not after the last. A file that
// is there is left as it is.
bool prepare_output_file(const std::string& path, std::string& error) {
    const size_t slash = path.rfind('/');
    // Only the folder part before the last '/' is made; for "results.json" or "/results.json"
    // (slash at 0) nothing is made.
    if (slash != std::string::npos && slash > 0 && !make_folders(path.substr(0, slash), error)) return false;
    struct stat info {};
    const bool existed = stat(path.c_str(), &info) == 0;
    if (existed && S_ISDIR(info.st_mode)) {
        error = path + ": is a folder";
        return false;
    }
    // Opened without O_TRUNC, so an existing file keeps its contents; only the right to write
    // there is tested.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = path + ": cannot write there: " + std::strerror(errno);
        return false;
    }
    close(fd);
    // A file made just for this check is removed again, so a run that stops before writing leaves
    // no empty file behind.
    if (!existed) unlink(path.c_str());
    return true;
}

bool prepare_output_folder(const std::string& dir, std::string& error) {
    if (!make_folders(dir, error)) return false;
    // Both write and search permission are needed to create files inside the folder.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        error = dir + ": cannot write there: " + std::strerror(errno);
        return false;
    }
    return true;
}

int32_t online_processors() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell; the result is kept within 1..4096, the same range
    // --jobs accepts.
    return n >= 1 ? static_cast<int32_t>(std::min<long>(n, 4096)) : 1;
}

// Shared with draw_progress through its void pointer: done counts the calls so far, total the
// rounds of this part.
struct Progress {
    int64_t done = 0;
    int64_t total = 0;
};

void draw_progress(void* context) {
    auto* p = static_cast<Progress*>(context);
    p->done += 1;
    constexpr int WIDTH = 40;
    // The bar length is done * 40 / total: 5 of 20 rounds gives 10 '#' and 30 spaces. A zero total
    // is divided as 1, and %.*s takes that many characters from the 40-character '#' literal.
    const int filled = static_cast<int>(p->done * WIDTH / (p->total > 0 ? p->total : 1));
    std::fprintf(stderr, "\r[%.*s%*s] %lld/%lld rounds", filled, "########################################",
                 WIDTH - filled, "", static_cast<long long>(p->done), static_cast<long long>(p->total));
    // After the last round the line is overwritten with blanks and the cursor sent back, so the
    // table printed next starts on a clean line.
    if (p->done == p->total) std::fprintf(stderr, "\r%*s\r", WIDTH + 30, "");
    std::fflush(stderr);
}

// The lab could not run every round: say how many, once.
bool report_failed_rounds(const std::vector<LevelSummary>& summaries) {
    int64_t failed = 0;
    for (const LevelSummary& s : summaries) {
        // Only Failed counts here; crashed, hung and the other plug-in outcomes are results of the
        // run and do not make the exit code 1.
        for (const RoundResult& r : s.rounds) failed += r.outcome == RoundOutcome::Failed ? 1 : 0;
    }
    if (failed > 0) {
        std::fprintf(stderr, "arena-lab: the lab could not run %lld round%s (listed as failed)\n",
                     static_cast<long long>(failed), failed == 1 ? "" : "s");
    }
    return failed > 0;
}

int run_battle(const std::vector<std::string>& args) {
    BattleOptions options;
    options.jobs = online_processors();
    std::vector<std::string> plugin_paths;
    std::vector<std::string> level_args;
    std::string data_dir;
    std::string json_path;
    // Stays 0 when --size is absent, because --size accepts only 7..10000; resolve_level receives
    // that 0.
    uint32_t size = 0;
    int32_t shard = 1;
    int32_t shards = 1;
    bool show_output = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --help is honoured wherever it stands, but only once the loop reaches it: "--rounds 0
        // --help" reports the bad count instead.
        if (a == "--help" || a == "-h") return std::fputs(BATTLE_HELP, stdout), EXIT_DONE;
        if (a == "--plugin-output") {
            show_output = true;
            continue;
        }
        // The branch chain below ends in a bare else that treats the option as --call-limit, so an
        // option added to this list needs its own branch above that else.
        const bool takes_value = a == "--level" || a == "--size" || a == "--rounds" || a == "--ticks" ||
                                 a == "--seed" || a == "--call-limit" || a == "--data" || a == "--json" ||
                                 a == "--record" || a == "--checksum-every" || a == "--jobs" || a == "--shard";
        if (takes_value) {
            if (i + 1 >= args.size()) return usage_error("battle", a + " needs a value");
            const std::string& v = args[++i];
            int64_t n = 0;
            std::string error;
            if (a == "--level") {
                if (!expand_level(v, level_args, error)) return usage_error("battle", error);
            } else if (a == "--data") {
                data_dir = v;
            } else if (a == "--json") {
                json_path = v;
            } else if (a == "--record") {
                options.record_dir = v;
            } else if (a == "--shard") {
                if (!parse_shard(v, shard, shards)) return usage_error("battle", "--shard takes I/N, 1 <= I <= N");
            } else if (a == "--jobs") {
                if (!parse_count(v, 1, 4096, n)) return usage_error("battle", "--jobs takes 1..4096");
                options.jobs = static_cast<int32_t>(n);
            } else if (a == "--checksum-every") {
                if (!parse_count(v, 1, 1000000, n)) return usage_error("battle", "--checksum-every takes 1..1000000");
                options.checksum_every = static_cast<uint32_t>(n);
            } else if (a == "--seed") {
                if (!parse_count(v, 0, INT64_MAX, n)) return usage_error("battle", "bad seed " + v);
                options.seed = static_cast<uint64_t>(n);
            } else if (a == "--size") {
                if (!parse_count(v, 7, 10000, n)) return usage_error("battle", "--size takes 7..10000");
                size = static_cast<uint32_t>(n);
            } else if (a == "--rounds") {
                if (!parse_count(v, 1, MOST_ROUNDS, n)) {
                    return usage_error("battle", "--rounds takes 1.." + std::to_string(MOST_ROUNDS));
                }
                options.rounds = static_cast<int32_t>(n);
            } else if (a == "--ticks") {
                if (!parse_count(v, 1, 100000000, n)) return usage_error("battle", "--ticks takes 1..100000000");
                options.tick_limit = static_cast<int32_t>(n);
            } else {
                if (!parse_count(v, 1, 600000, n)) return usage_error("battle", "--call-limit takes 1..600000");
                options.call_limit_ms = static_cast<int32_t>(n);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("battle", "unknown option " + a);
        } else {
            plugin_paths.push_back(a);
        }
    }
    if (plugin_paths.empty()) return usage_error("battle", "no plug-in given");
    if (level_args.empty()) {
        for (int64_t n = 0; n <= LAST_SHIPPED_LEVEL; ++n) level_args.push_back(std::to_string(n));
    }
    // A run's plug-ins and levels name its rounds, in its JSON and its parts.
    if (const std::string* twice = given_twice(level_args)) {
        return usage_error("battle", "level " + *twice + " is given twice");
    }
    if (const std::string* twice = given_twice(plugin_paths)) {
        return usage_error("battle", "the plug-in " + *twice + " is given twice");
    }
    if (data_dir.empty()) data_dir = default_data_dir();

    std::vector<LabLevel> levels;
    for (const std::string& l : level_args) {
        LabLevel level;
        std::string error;
        // Every level is resolved before any plug-in is probed or any round is run, so a bad level
        // ends the run with exit 1 at once.
        if (!resolve_level(l, data_dir, size, level, error)) return failure(error);
        levels.push_back(level);
    }
    std::string error;
    // Output places are checked up front, so a run is not lost to a path that cannot be written
    // after its last round.
    if (!options.record_dir.empty() && !prepare_output_folder(options.record_dir, error)) return failure(error);
    if (!json_path.empty() && !prepare_output_file(json_path, error)) return failure(error);
    // When options.host_path is empty, host_program_path picks the host; an empty answer or a file
    // that cannot be run ends the run with exit 1.
    const std::string host = options.host_path.empty() ? host_program_path() : options.host_path;
    if (host.empty() || access(host.c_str(), X_OK) != 0) {
        return failure("cannot find the plug-in host arena-lab-host" + (host.empty() ? "" : " at " + host));
    }

    // The whole run's rounds, plug-in by plug-in, level by level, round by
    // round; this part's share is every shards-th of them.
    std::vector<RoundJob> jobs;
    // job_number counts every round of the whole run, not only this part's, so parts run with the
    // same arguments split it without overlap: 2 plug-ins, 1 level and 3 rounds give jobs 0..5,
    // and --shard 1/2 takes 0, 2 and 4, which are plug-in 0 rounds 0 and 2 and plug-in 1 round 1.
    size_t job_number = 0;
    for (size_t p = 0; p < plugin_paths.size(); ++p) {
        for (size_t l = 0; l < levels.size(); ++l) {
            for (int32_t round = 0; round < options.rounds; ++round, ++job_number) {
                if (job_number % static_cast<size_t>(shards) == static_cast<size_t>(shard - 1)) {
                    jobs.push_back(RoundJob{p, l, round});
                }
            }
        }
    }
    std::vector<PluginInfo> plugins(plugin_paths.size());
    std::vector<bool> probed(plugin_paths.size(), false);
    // Each plug-in is probed once, and only when this part has a round of it; the others keep a
    // default PluginInfo.
    for (const RoundJob& job : jobs) {
        if (probed[job.plugin]) continue;
        plugins[job.plugin] = probe_plugin(plugin_paths[job.plugin], options);
        probed[job.plugin] = true;
    }

    // Rounds of a plug-in that did not load are reported without a run.
    Progress progress;
    progress.total = static_cast<int64_t>(jobs.size());
    // The bar is drawn only when stderr is a terminal, so redirected output gets no carriage
    // returns.
    const bool show_progress = isatty(STDERR_FILENO) != 0;
    std::vector<RoundResult> results =
        run_rounds(plugins, levels, jobs, options, show_progress ? draw_progress : nullptr, &progress);
    // The grouping below reads results by job position, so there must be exactly one result per
    // job.
    if (results.size() != jobs.size()) return failure("the lab lost track of its rounds");

    // A summary per plug-in and level, in the run's order whatever order
    // the rounds finished in; a pair's rounds are next to each other.
    std::vector<LevelSummary> summaries;
    // Consecutive jobs of the same plug-in and level make one summary; because jobs follow the
    // run's order, a pair's rounds are consecutive. A pair with no round in this part gets no
    // summary: with 1 round and 2 parts, each part holds about half the pairs.
    for (size_t i = 0; i < jobs.size();) {
        size_t end = i;
        std::vector<RoundResult> rounds;
        while (end < jobs.size() && jobs[end].plugin == jobs[i].plugin && jobs[end].level == jobs[i].level) {
            rounds.push_back(std::move(results[end++]));
        }
        summaries.push_back(summarize(plugins[jobs[i].plugin], levels[jobs[i].level], std::move(rounds)));
        i = end;
    }

    // The header records the run's parameters and its full plug-in and level lists, not only this
    // part's share; it goes into the table and the JSON.
    RunHeader header;
    header.rounds = options.rounds;
    header.tick_limit = options.tick_limit;
    header.seed = options.seed;
    header.call_limit_ms = options.call_limit_ms;
    header.shard = shard;
    header.shards = shards;
    header.plugins = plugin_paths;
    for (const LabLevel& level : levels) header.levels.push_back(level.label);
    print_table(stdout, header, summaries, show_output);
    // stdout is flushed before the failure notes go to stderr, so on a shared terminal they appear
    // after the table.
    std::fflush(stdout);
    bool failed = report_failed_rounds(summaries);
    // The JSON is written even when rounds failed; a write error adds to the failure, but the
    // table has already been printed.
    if (!json_path.empty() && !write_json(json_path, header, summaries, error)) {
        std::fprintf(stderr, "arena-lab: %s\n", error.c_str());
        failed = true;
    }
    return failed ? EXIT_FAILED : EXIT_DONE;
}

int run_merge(const std::vector<std::string>& args) {
    std::vector<std::string> part_paths;
    std::string json_path;
    bool show_output = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return std::fputs(MERGE_HELP, stdout), EXIT_DONE;
        if (a == "--plugin-output") {
            show_output = true;
        } else if (a == "--json") {
            if (i + 1 >= args.size()) return usage_error("merge", a + " needs a value");
            json_path = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("merge", "unknown option " + a);
        } else {
            part_paths.push_back(a);
        }
    }
    if (part_paths.empty()) return usage_error("merge", "no parts given");
    std::string error;
    // Checked before any part is read, as battle does.
    if (!json_path.empty() && !prepare_output_file(json_path, error)) return failure(error);
    std::vector<RunPart> parts(part_paths.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].path = part_paths[i];
        // The first part that cannot be read ends the merge with exit 1, before anything is
        // printed.
        if (!read_json(parts[i].path, parts[i].header, parts[i].summaries, error)) return failure(error);
    }
    RunHeader header;
    std::vector<LevelSummary> summaries;
    std::vector<std::string> missing;
    if (!merge_parts(parts, header, summaries, missing, error)) return failure(error);
    print_table(stdout, header, summaries, show_output);
    std::fflush(stdout);
    bool failed = report_failed_rounds(summaries);
    // Missing rounds still let the table of what is there be printed; the list of what is missing
    // follows and the exit code becomes 1.
    if (!missing.empty()) {
        std::fprintf(stderr, "arena-lab: the parts do not hold the whole run; missing:\n");
        for (const std::string& line : missing) std::fprintf(stderr, "  %s\n", line.c_str());
        failed = true;
    }
    if (!json_path.empty() && !write_json(json_path, header, summaries, error)) {
        std::fprintf(stderr, "arena-lab: %s\n", error.c_str());
        failed = true;
    }
    return failed ? EXIT_FAILED : EXIT_DONE;
}

// Reads in 64 KiB blocks until fread returns 0; ferror tells a read error from the end of the
// file. An empty file gives no bytes and true.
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

// A cut file that matched: how far it goes, and how far its checksums
// vouch for it when its last ticks have none.
void print_cut_match(const ReplayOutcome& outcome) {
    // ticks counts the ticks run, so the last one is ticks - 1: 120 ticks with the last checksum
    // after tick 117 prints "replay matches up to tick 119 (120 ticks, the last checksum after
    // tick 117)"; a checksum after tick 119 adds nothing.
    const long long ticks = outcome.ticks;
    if (ticks == 0) {
        std::printf("replay holds no tick: the file is cut before its first tick\n");
        return;
    }
    std::printf("replay matches up to tick %lld (%lld ticks", ticks - 1, ticks);
    if (outcome.last_matching_tick < 0) {
        std::printf(", no checksum among them");
    } else if (outcome.last_matching_tick < outcome.ticks - 1) {
        std::printf(", the last checksum after tick %lld", static_cast<long long>(outcome.last_matching_tick));
    }
    std::printf("): the file ends there, where the recording was cut\n");
}

int run_replay(const std::vector<std::string>& args) {
    ReplayMediaOptions media;
    std::string file;
    std::string data_dir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return std::fputs(REPLAY_HELP, stdout), EXIT_DONE;
        if (a == "--gif" || a == "--frames" || a == "--every" || a == "--data") {
            if (i + 1 >= args.size()) return usage_error("replay", a + " needs a value");
            const std::string& v = args[++i];
            int64_t n = 0;
            if (a == "--gif") {
                media.gif_path = v;
            } else if (a == "--frames") {
                media.frames_dir = v;
            } else if (a == "--data") {
                data_dir = v;
            } else {
                if (!parse_count(v, 1, 1000000, n)) return usage_error("replay", "--every takes 1..1000000");
                media.every = static_cast<int32_t>(n);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("replay", "unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            // A second file name is refused rather than ignored.
            return usage_error("replay", "one replay file at a time");
        }
    }
    if (file.empty()) return usage_error("replay", "no replay file given");
    std::vector<uint8_t> bytes;
    // errno here is the one left by fopen or fread inside read_whole_file.
    if (!read_whole_file(file, bytes)) return failure(file + ": cannot read the file: " + std::strerror(errno));
    std::string error;
    // Picture folders are made before the replay runs, so a bad path fails before any work; for
    // the GIF only the part before its last '/' is made, and nothing for a bare name or one
    // directly under the root.
    if (!media.frames_dir.empty() && !make_folders(media.frames_dir, error)) return failure(error);
    const size_t slash = media.gif_path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_folders(media.gif_path.substr(0, slash), error)) {
        return failure(error);
    }
    if (data_dir.empty()) data_dir = default_data_dir();
    // The font is optional: when font_1.dat cannot be read, font_path stays unset and the replay
    // still runs.
    if (access((data_dir + "/font_1.dat").c_str(), R_OK) == 0) media.font_path = data_dir + "/font_1.dat";
    route_bot_move_to_replay();
    ReplayOutcome outcome;
    // Without pictures the plain replay_run is used with no callbacks; replay_with_media may
    // report a picture error in error while still returning an outcome.
    if (media.gif_path.empty() && media.frames_dir.empty()) {
        outcome = replay_run(bytes.data(), bytes.size(), nullptr, nullptr);
    } else {
        outcome = replay_with_media(bytes, media, error);
    }
    // An unreadable file prints only its message on stderr; nothing goes to stdout.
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
    } else if (outcome.cut) {
        print_cut_match(outcome);
    } else {
        std::printf("replay matches (%lld ticks)\n", static_cast<long long>(outcome.ticks));
    }
    // Picture errors are reported after the verdict, so a matching replay whose pictures could not
    // be written prints its match and still exits 1.
    if (!error.empty()) {
        std::fprintf(stderr, "arena-lab: %s\n", error.c_str());
        return EXIT_FAILED;
    }
    // Differs, and any verdict other than Matches, exits 1; a match exits 3 when the file was cut
    // and 0 when it is whole.
    if (outcome.verdict != ReplayVerdict::Matches) return EXIT_FAILED;
    return outcome.cut ? EXIT_CUT_REPLAY : EXIT_DONE;
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments after the program name; the first is the command, and the rest go to that
    // command's handler.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage_error("", "no command given");
    const std::string command = args[0];
    args.erase(args.begin());
    // help is accepted as a command word as well as an option.
    if (command == "--help" || command == "-h" || command == "help") return std::fputs(MAIN_HELP, stdout), EXIT_DONE;
    if (command == "--version") return std::printf("arena-lab %s\n", ARENA_VERSION), EXIT_DONE;
    if (command == "battle") return run_battle(args);
    if (command == "merge") return run_merge(args);
    if (command == "replay") return run_replay(args);
    return usage_error("", "unknown command " + command);
}
