// arena-lab from the command line: wrong command lines, results files that
// cannot be written, plug-ins that print or do not load, and a run in two
// parts merged back into the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lab_support.h"
#include "tools/lab/report.h"

namespace {

// A folder of this process's own: the cases run as processes side by side.
const std::string WORK = LAB_TEST_WORK_DIR "/cli_test-" + std::to_string(getpid());


// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which callers
// rely on for /proc entries of processes that have gone.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// code stays -1 unless the child ran and exited normally, as when fork fails or it dies by a
// signal.
struct LabRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs arena-lab with args, its output and errors into files of the work
// folder (never a terminal: no progress bar).
LabRun lab(const std::vector<std::string>& args) {
    // The parent folder comes first because mkdir makes one level only; an existing folder just
    // fails and is ignored.
    mkdir(LAB_TEST_WORK_DIR, 0777);
    mkdir(WORK.c_str(), 0777);
    const std::string out_path = WORK + "/stdout";
    const std::string err_path = WORK + "/stderr";
    // The lab's path serves both as the program to run and as its argv[0].
    std::vector<std::string> argv_text = {ARENA_LAB};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers point into argv_text, which must stay unchanged until execv.
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    // The child sends its output and errors into files before exec, so the lab never sees a
    // terminal.
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // Any failure in setup exits with 127; _exit keeps the child from running the test
        // runner's exit handlers or flushing its copied output buffers.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    LabRun run;
    int status = 0;
    // Only a normal exit sets the code; a signal leaves -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.code = WEXITSTATUS(status);
    // Read only after the child has been reaped, so the files are complete.
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    return run;
}

// Each wrong command line must exit with 2, name the error on stderr, point to the help without
// printing it, and write nothing to stdout.
TEST(LabCli, AWrongCommandLineSaysWhatAndWhereTheHelpIs) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "no command given\nTry 'arena-lab --help'.\n"},
        {{"fight"}, "unknown command fight\nTry 'arena-lab --help'.\n"},
        {{"battle"}, "no plug-in given\nTry 'arena-lab battle --help'.\n"},
        {{"battle", "--level", "11", "p.so"}, "no level 11: the shipped levels are 0-10"},
        {{"battle", "--level", "3-12", "p.so"}, "no levels 3-12: the shipped levels are 0-10"},
        {{"battle", "--level", "1-3", "--level", "02", "p.so"}, "level 2 is given twice"},
        {{"battle", "p.so", "p.so"}, "the plug-in p.so is given twice"},
        {{"battle", "--jobs", "0", "p.so"}, "--jobs takes 1..4096"},
        {{"battle", "--shard", "3/2", "p.so"}, "--shard takes I/N, 1 <= I <= N"},
        {{"battle", "--shard", "1", "p.so"}, "--shard takes I/N"},
        {{"battle", "--rounds"}, "--rounds needs a value"},
        {{"battle", "--colour", "p.so"}, "unknown option --colour\nTry 'arena-lab battle --help'.\n"},
        {{"merge"}, "no parts given\nTry 'arena-lab merge --help'.\n"},
        {{"replay", "a", "b"}, "one replay file at a time\nTry 'arena-lab replay --help'.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const LabRun run = lab(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // "Options:" stands for the full help text; only the one-line pointer may appear.
        EXPECT_EQ(run.err.find("Options:"), std::string::npos) << "the whole help was printed";
        EXPECT_EQ(run.out, "");
    }
}

// Each of these must exit with 1 and print nothing to stdout, which shows no round ran before the
// error was found.
TEST(LabCli, ResultsThatCannotBeWrittenAreToldBeforeTheFirstRound) {
    const std::string seeded = test_plugin("rovbot_seeded");
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"battle", "--level", "1", "--json", "/dev/null/results.json", seeded}, "/dev/null: not a folder"},
        {{"battle", "--level", "1", "--json", WORK, seeded}, ": is a folder"},
        {{"battle", "--level", "1", "--record", "/dev/null/replays", seeded},
         "/dev/null/replays: cannot make the folder: Not a directory"},
        {{"merge", "--json", "/dev/null/merged.json", "part.json"}, "/dev/null: not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const LabRun run = lab(c.args);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "a round ran first";
    }
}

TEST(LabCli, WhatAPluginPrintsIsShownDefusedAndKeptInTheJson) {
    const std::string json = WORK + "/chatty.json";
    // A 50-tick limit keeps the one round short; the round ends by timing out because the plug-in
    // only walks ahead.
    const LabRun run = lab({"battle", "--level", "1", "--rounds", "1", "--ticks", "50", "--plugin-output", "--json", json,
                         test_plugin("lab_chatty_plugin")});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    // Printed lines are shown indented under a "| " prefix; the escape and the non-UTF-8 byte
    // appear as \x1b and \xff text.
    EXPECT_NE(run.out.find("    the plug-in printed while loading:\n      | loading\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("    round 1: timed out at tick 50\n      the plug-in printed:\n      | loading\n"
                           "      | hello \\x1b[31m\\xff red\n"),
              std::string::npos)
        << run.out;
    // No raw escape byte may reach the table.
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    RunHeader header;
    std::vector<LevelSummary> summaries;
    std::string error;
    ASSERT_TRUE(read_json(json, header, summaries, error)) << error;
    ASSERT_EQ(summaries.size(), 1u);
    ASSERT_EQ(summaries[0].rounds.size(), 1u);
    EXPECT_EQ(summaries[0].load_output, "loading\n");
    // The JSON keeps the raw bytes, and the round's output begins with the load line as well.
    EXPECT_EQ(summaries[0].rounds[0].output, "loading\nhello \x1b[31m\xff red\n");
    // Without the option the table holds none of it.
    const LabRun quiet = lab({"battle", "--level", "1", "--rounds", "1", "--ticks", "50", test_plugin("lab_chatty_plugin")});
    // Without --plugin-output nothing the plug-in printed is shown.
    EXPECT_EQ(quiet.out.find("printed"), std::string::npos) << quiet.out;
}

// The table without its call times (the last two columns), which differ
// from run to run.
std::string without_call_times(const std::string& table) {
    // Removes the last two numbers before each line feed: "level 1   3   0.41 0.38\n" becomes
    // "level 1   3\n".
    return std::regex_replace(table, std::regex(" +[0-9.]+ +[0-9.]+\n"), "\n");
}

// The summaries must match in order, not just as a set, and each round's play is compared through
// expect_same_play.
void expect_same_results(const std::vector<LevelSummary>& got, const std::vector<LevelSummary>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i].plugin + " on level " + want[i].level);
        EXPECT_EQ(got[i].plugin, want[i].plugin);
        EXPECT_EQ(got[i].level, want[i].level);
        EXPECT_EQ(got[i].load_error, want[i].load_error);
        EXPECT_EQ(got[i].calls, want[i].calls);
        ASSERT_EQ(got[i].rounds.size(), want[i].rounds.size());
        for (size_t r = 0; r < got[i].rounds.size(); ++r) {
            const RoundResult& a = got[i].rounds[r];
            const RoundResult& b = want[i].rounds[r];
            SCOPED_TRACE(b.round);
            expect_same_play(a, b);
        }
    }
}

// The seeded sample plug-in beside one that does not load and one that
// crashes, on two short levels; three rounds each, so that the parts split
// a level's rounds unevenly.
TEST(LabCli, APartedRunMergesIntoTheRunAsAWhole) {
    // The whole run and both parts share these arguments, so the parts belong to the same run as
    // the whole.
    const std::vector<std::string> run_args = {"--level", "1-2", "--rounds", "3", "--ticks", "200",
                                               test_plugin("rovbot_seeded"), test_plugin("lab_no_bot_move"),
                                               test_plugin("lab_crash_plugin")};
    // Builds "battle", the shared arguments, then this call's own options.
    const auto battle = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"battle"};
        args.insert(args.end(), run_args.begin(), run_args.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return lab(args);
    };
    // The JSON's folders are made as needed.
    const std::string dir = WORK + "/parts/made/here";
    // The JSON folder does not exist yet, so this also shows the lab making it.
    const LabRun whole = battle({"--jobs", "2", "--json", dir + "/whole.json"});
    ASSERT_EQ(whole.code, 0) << whole.out << whole.err;  // a plug-in that does not load is a result, not a failure
    EXPECT_NE(whole.out.find("    failed to load: "), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("    round 3: crashed (signal 11) at tick 2\n"), std::string::npos) << whole.out;
    for (const char* shard : {"1/2", "2/2"}) {
        // shard[0] is '1' or '2', naming part1.json or part2.json.
        const LabRun part = battle({"--jobs", "1", "--shard", shard, "--json", dir + "/part" + shard[0] + ".json"});
        ASSERT_EQ(part.code, 0) << part.out << part.err;
        EXPECT_NE(part.out.find(std::string(", part ") + shard[0] + " of 2\n"), std::string::npos) << part.out;
    }
    const LabRun merged =
        lab({"merge", dir + "/part2.json", dir + "/part1.json", "--json", dir + "/merged.json"});
    ASSERT_EQ(merged.code, 0) << merged.out << merged.err;
    // Call times differ from run to run, so only the rest of the table must match.
    EXPECT_EQ(without_call_times(merged.out), without_call_times(whole.out));

    RunHeader whole_header;
    RunHeader merged_header;
    std::vector<LevelSummary> whole_results;
    std::vector<LevelSummary> merged_results;
    std::string error;
    ASSERT_TRUE(read_json(dir + "/whole.json", whole_header, whole_results, error)) << error;
    ASSERT_TRUE(read_json(dir + "/merged.json", merged_header, merged_results, error)) << error;
    // A merged run is recorded as a single shard, like the whole run.
    EXPECT_EQ(merged_header.shards, 1);
    EXPECT_EQ(merged_header.plugins, whole_header.plugins);
    expect_same_results(merged_results, whole_results);

    // Parts that do not make the run are refused or named.
    const struct {
        std::vector<std::string> parts;
        const char* error;
    } refusals[] = {
        {{dir + "/part1.json"}, "missing:\n  part 2 of 2 not given\n"},
        {{dir + "/part1.json", dir + "/part1.json"}, "part1.json are both part 1 of 2"},
        {{dir + "/part1.json", dir + "/whole.json"}, "whole.json: not a part of the same run as"},
        {{dir + "/part1.json", dir + "/absent.json"}, "absent.json: cannot read the file"},
    };
    // Each refusal exits with 1 and names the problem on stderr.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.error);
        std::vector<std::string> args = {"merge"};
        args.insert(args.end(), r.parts.begin(), r.parts.end());
        const LabRun run = lab(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(r.error), std::string::npos) << run.err;
    }
}

// The running processes whose environment holds ARENA_LAB_RUN=tag; one
// that has ended and waits to be reaped does not count.
int processes_tagged(const std::string& tag) {
    // A trailing NUL makes a match end exactly at the end of an entry, so a longer tag that merely
    // starts with this one does not count.
    const std::string tagged = std::string("ARENA_LAB_RUN=") + tag + '\0';
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // The appended NUL lets the last entry match too; an unreadable or vanished process reads
        // as empty and is skipped.
        const std::string environment = read_file(entry.path().string() + "/environ") + '\0';
        if (environment.find(tagged) == std::string::npos) continue;
        const std::string stat = read_file(entry.path().string() + "/stat");
        // The state letter follows the command name, which sits in parentheses and may itself hold
        // ')', so the search runs from the end: in ") Z 1" the state is two places past ')'.
        const size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z') ++count;
    }
    return count;
}

// Killed while a plug-in hangs in a call, the lab takes its rounds' processes
// and their hosts with it.
TEST(LabCli, ALabKilledMidRoundLeavesNoProcessBehind) {
    // The test process's pid makes the tag unique among test processes running side by side.
    const std::string tag = "cli-test-" + std::to_string(getpid());
    mkdir(LAB_TEST_WORK_DIR, 0777);
    mkdir(WORK.c_str(), 0777);
    const pid_t lab_pid = fork();
    if (lab_pid == 0) {
        // Set before exec so that the lab, and through its environment the processes it starts,
        // carry the tag.
        setenv("ARENA_LAB_RUN", tag.c_str(), 1);
        // The lab's output goes to a file in the work folder, away from the test's own output.
        const int quiet = open((WORK + "/killed").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string plugin = test_plugin("lab_hang_plugin");
        // The 60 s call limit keeps the hanging calls from timing out while the test waits and
        // kills.
        execl(ARENA_LAB, ARENA_LAB, "battle", "--level", "1", "--rounds", "4", "--jobs", "2", "--call-limit", "60000",
              plugin.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(lab_pid, 0);
    // The lab, two rounds and their two hosts, hanging in a call.
    for (int i = 0; i < 500 && processes_tagged(tag) < 5; ++i) usleep(10000);
    EXPECT_EQ(processes_tagged(tag), 5);
    // SIGKILL cannot be caught, so the lab runs none of its own code on the way out.
    kill(lab_pid, SIGKILL);
    int status = 0;
    // Reaps the lab; a zombie would not be counted in any case.
    waitpid(lab_pid, &status, 0);
    // Allows up to 300 × 10 ms, that is 3 s, for every tagged process to end.
    for (int i = 0; i < 300 && processes_tagged(tag) > 0; ++i) usleep(10000);
    EXPECT_EQ(processes_tagged(tag), 0);
}

}  // namespace
