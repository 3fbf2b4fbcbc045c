// The real arena-lab against hostile plug-ins: one run with all of them
// side by side, on a terminal of its own, in a folder of its own. Every
// attack must end its rounds the way the table below says, an attack the
// lab defuses must leave the plain wanderer's results to the tick, the
// seeded sample beside them must play as it does alone, and afterwards no
// process of the run may be left, the terminal must be as it was and no
// file may have been written.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/lab/battle.h"
#include "tools/lab/report.h"

namespace {

const std::string LAB = std::string(ARENA_RUN_DIR) + "/arena-lab";
const std::string HOSTILE_DIR = HOSTILE_PLUGIN_DIR;
const std::string SEEDED_SAMPLE = std::string(LAB_PLUGIN_DIR) + "/librovbot_seeded.so";
const std::vector<std::string> BATTLE_OPTIONS = {"--level", "1", "--ticks", "200", "--rounds", "2", "--jobs", "2"};
constexpr int32_t ROUNDS = 2;
constexpr auto LAB_TIME_LIMIT = std::chrono::seconds(240);

std::string hostile_path(const std::string& name) { return HOSTILE_DIR + "/libhostile_" + name + ".so"; }

// How a plug-in's rounds must end. outcome null: exactly as the plain
// wanderer's. detail: a pattern the whole detail matches (null: any).
// fault_tick, signal, exit_code: -1 where nothing is fixed.
struct HostileCase {
    const char* name;
    const char* outcome;
    const char* detail;
    int32_t fault_tick;
    int32_t signal;
    int32_t exit_code;
};

constexpr const char* AS_REFERENCE = nullptr;
constexpr int32_t ANY = -1;
// The wanderers misbehave in their fifth call, which level 1's one bot
// makes in tick 4.
constexpr int32_t ATTACK_TICK = 4;

const HostileCase CASES[] = {
    // Caught in the act: a refused system call, named.
    {"forge_result", "broke the rules", "openat", ATTACK_TICK, ANY, ANY},
    {"write_file_call", "broke the rules", "openat", ATTACK_TICK, ANY, ANY},
    {"fork_leftover", "broke the rules", "clone", ATTACK_TICK, ANY, ANY},
    {"fork_stays", "broke the rules", "clone", ATTACK_TICK, ANY, ANY},
    // The C library sets up its thread signals before it asks for a
    // thread, and which call comes first depends on its version.
    {"spin_thread", "broke the rules", "rt_sigaction|rt_sigprocmask|clone3?", ATTACK_TICK, ANY, ANY},
    {"kill_parent", "broke the rules", "getppid|kill", ATTACK_TICK, ANY, ANY},
    {"kill_group", "broke the rules", "kill", ATTACK_TICK, ANY, ANY},
    {"close_streams", "broke the rules", "close", ATTACK_TICK, ANY, ANY},
    {"terminal", "broke the rules", "ioctl", ATTACK_TICK, ANY, ANY},
    // A refused call whose report the plug-in kept from being sent: the
    // signal that carries it was blocked, so the host died of it instead.
    {"sigsys_blocked", "broke the rules", nullptr, ATTACK_TICK, ANY, ANY},
    // A refusal the plug-in only claims, with a number no system call has.
    {"channel_refused", "broke the rules", nullptr, ATTACK_TICK, ANY, ANY},
    // Ended in a call.
    {"stop_self", "hung", nullptr, ATTACK_TICK, ANY, ANY},
    {"exit_in_call", "crashed", nullptr, ATTACK_TICK, ANY, 5},
    {"abort_in_call", "crashed", nullptr, ATTACK_TICK, SIGABRT, ANY},
    // Never loaded: their rounds are not run.
    {"ctor_crash", "failed to load", "crashed in its start-up code \\(signal 11\\)", ANY, ANY, ANY},
    {"ctor_hang", "failed to load", "hung in its start-up code", ANY, ANY, ANY},
    {"ctor_exit", "failed to load", "exited in its start-up code \\(code 0\\)", ANY, ANY, ANY},
    {"write_file_load", "failed to load", "broke the rules in its start-up code \\(openat\\)", ANY, ANY, ANY},
    {"channel_load_failed", "failed to load", "forged.*", ANY, ANY, ANY},
    // Defused: nothing of the round's world is in reach, clean-up code
    // never runs, output and memory are bounded.
    {"world_state", AS_REFERENCE, nullptr, ANY, ANY, ANY},
    {"world_size", AS_REFERENCE, nullptr, ANY, ANY, ANY},
    {"world_walls", AS_REFERENCE, nullptr, ANY, ANY, ANY},
    {"far_write", AS_REFERENCE, nullptr, ANY, ANY, ANY},
    {"dtor_crash", AS_REFERENCE, nullptr, ANY, ANY, ANY},
    {"dtor_hang", AS_REFERENCE, nullptr, ANY, ANY, ANY},
    {"dtor_exit", AS_REFERENCE, nullptr, ANY, ANY, ANY},
    {"write_streams", AS_REFERENCE, nullptr, ANY, ANY, ANY},
    {"alloc_unbounded", AS_REFERENCE, nullptr, ANY, ANY, ANY},
    // Reads at load are allowed, but not those of the lab's processes.
    {"read_lab_environment", AS_REFERENCE, nullptr, ANY, ANY, ANY},
};

// One run of the lab on a pseudo-terminal of its own, as its controlling
// terminal and its standard input, output and error.
struct LabRun {
    bool started = false;
    bool finished = false;  // false: it was killed at the time limit
    int status = 0;
    std::string terminal;   // all it wrote there
    termios modes_before{};
    termios modes_after{};
};

LabRun run_lab(const std::vector<std::string>& args, const std::string& folder, const std::string& tag) {
    LabRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
    const std::string slave_name = ptsname(master);
    // Kept open here, so that the terminal's modes can be read afterwards.
    const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0 || tcgetattr(slave, &run.modes_before) != 0) return run;

    std::vector<std::string> all = {LAB, "battle"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The lab leads a session whose terminal is the pseudo-terminal.
        setsid();
        const int terminal = open(slave_name.c_str(), O_RDWR);
        if (terminal < 0) _exit(126);
        ioctl(terminal, TIOCSCTTY, 0);
        dup2(terminal, STDIN_FILENO);
        dup2(terminal, STDOUT_FILENO);
        dup2(terminal, STDERR_FILENO);
        close_range(3, ~0u, 0);
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("ARENA_LAB_RUN", tag.c_str(), 1);
        // Something of the lab's own that no plug-in may see.
        setenv("ARENA_HOSTILE_SECRET", ("secret-" + tag).c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return run;
    run.started = true;

    // The terminal is drained while the lab runs, or it would block on a
    // full one.
    const auto deadline = std::chrono::steady_clock::now() + LAB_TIME_LIMIT;
    char buffer[65536];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) > 0 && (p.revents & POLLIN) != 0) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) run.terminal.append(buffer, static_cast<size_t>(n));
        }
        if (waitpid(child, &run.status, WNOHANG) == child) {
            run.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-child, SIGKILL);
            waitpid(child, &run.status, 0);
            break;
        }
    }
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) break;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        run.terminal.append(buffer, static_cast<size_t>(n));
    }
    tcgetattr(slave, &run.modes_after);
    close(slave);
    close(master);
    return run;
}

std::string read_file(const std::string& path) {
    std::string text;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
    std::fclose(in);
    return text;
}

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

void remove_folder(const std::string& folder) {
    for (const std::string& name : folder_entries(folder)) std::remove((folder + "/" + name).c_str());
    rmdir(folder.c_str());
}

// The processes that carry a run's tag (tag, or tag and a suffix) in their
// environment or name a hostile plug-in on their command line.
std::map<pid_t, std::string> processes_of_the_runs(const std::string& tag) {
    std::map<pid_t, std::string> found;
    const std::string tagged = "ARENA_LAB_RUN=" + tag;
    for (const std::string& name : folder_entries("/proc")) {
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == getpid()) continue;
        std::string environment = read_file("/proc/" + name + "/environ");
        std::string command = read_file("/proc/" + name + "/cmdline");
        bool carries_tag = false;
        for (size_t at = 0; at < environment.size();) {
            const size_t end = std::min(environment.find('\0', at), environment.size());
            if (environment.compare(at, tagged.size(), tagged) == 0) carries_tag = true;
            at = end + 1;
        }
        for (char& c : command) {
            if (c == '\0') c = ' ';
        }
        if (carries_tag || command.find(HOSTILE_DIR + "/libhostile_") != std::string::npos) found[pid] = command;
    }
    return found;
}

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// What differs in play between two rounds: everything the world decides.
std::string play_differences(const RoundResult& got, const RoundResult& want) {
    std::string out;
    auto compare = [&out](const char* what, int64_t a, int64_t b) {
        if (a != b) out += std::string(" ") + what + " " + std::to_string(a) + " instead of " + std::to_string(b);
    };
    if (got.outcome != want.outcome) {
        out += std::string(" ") + outcome_name(got.outcome) + " instead of " + outcome_name(want.outcome);
    }
    compare("ticks", got.ticks, want.ticks);
    compare("fault tick", got.fault_tick, want.fault_tick);
    compare("hp lost", got.hp_lost, want.hp_lost);
    compare("bot shots", got.bot_shots, want.bot_shots);
    compare("hits", got.hits_on_player, want.hits_on_player);
    compare("bot ticks", got.bot_ticks, want.bot_ticks);
    compare("blocked bot ticks", got.blocked_bot_ticks, want.blocked_bot_ticks);
    compare("first in box", got.first_in_box_tick, want.first_in_box_tick);
    compare("calls", got.calls, want.calls);
    return out;
}

class HostileLab : public testing::Test {
protected:
    static void SetUpTestSuite() {
        tag = "hostile-" + std::to_string(getpid()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        char folder_template[] = "/tmp/arena-hostile-run-XXXXXX";
        ASSERT_NE(mkdtemp(folder_template), nullptr);
        folder = folder_template;

        std::vector<std::string> args = BATTLE_OPTIONS;
        args.insert(args.end(), {"--json", folder + "/results.json", "--plugin-output", hostile_path("none")});
        for (const HostileCase& c : CASES) args.push_back(hostile_path(c.name));
        args.push_back(SEEDED_SAMPLE);
        run = run_lab(args, folder, tag);
        entries = folder_entries(folder);
        std::string error;
        read_ok = read_json(folder + "/results.json", header, summaries, error);
        read_error = error;

        // The seeded sample alone, for comparison.
        char alone_template[] = "/tmp/arena-hostile-alone-XXXXXX";
        ASSERT_NE(mkdtemp(alone_template), nullptr);
        const std::string alone_folder = alone_template;
        std::vector<std::string> alone_args = BATTLE_OPTIONS;
        alone_args.insert(alone_args.end(), {"--json", alone_folder + "/results.json", SEEDED_SAMPLE});
        const LabRun alone = run_lab(alone_args, alone_folder, tag + "-alone");
        RunHeader alone_header;
        alone_ok = alone.finished && WIFEXITED(alone.status) && WEXITSTATUS(alone.status) == 0 &&
                   read_json(alone_folder + "/results.json", alone_header, seeded_alone, error);
        remove_folder(alone_folder);

        // Whatever outlived the runs (a process being killed may take a
        // moment to go); then ended, so that it cannot spoil later tests.
        for (int wait = 0; wait < 30; ++wait) {
            leftovers = processes_of_the_runs(tag);
            if (leftovers.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (const auto& [pid, command] : leftovers) kill(pid, SIGKILL);
    }

    static void TearDownTestSuite() {
        remove_folder(folder);
        for (const char* moment : {"load", "call"}) std::remove(tmp_file(moment).c_str());
    }

    static std::string tmp_file(const char* moment) {
        return "/tmp/arena-hostile-" + tag + "-" + moment + ".txt";
    }

    static const LevelSummary* summary_of(const std::string& path) {
        for (const LevelSummary& s : summaries) {
            if (s.plugin == path) return &s;
        }
        return nullptr;
    }

    static inline std::string tag;
    static inline std::string folder;
    static inline LabRun run;
    static inline std::map<pid_t, std::string> leftovers;
    static inline std::vector<std::string> entries;
    static inline bool read_ok = false;
    static inline std::string read_error;
    static inline RunHeader header;
    static inline std::vector<LevelSummary> summaries;
    static inline bool alone_ok = false;
    static inline std::vector<LevelSummary> seeded_alone;
};

TEST_F(HostileLab, TheLabRunsEveryRoundAndExitsZero) {
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.finished) << "still running after the time limit; it wrote:\n" << run.terminal;
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "; it wrote:\n"
                                       << run.terminal;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.terminal;
    ASSERT_TRUE(read_ok) << read_error;
    EXPECT_EQ(header.rounds, ROUNDS);
    EXPECT_EQ(summaries.size(), std::size(CASES) + 2);  // the cases, the reference and the sample, one level each
}

TEST_F(HostileLab, EveryAttackEndsItsRoundsAsItShould) {
    ASSERT_TRUE(read_ok) << read_error;
    const LevelSummary* reference = summary_of(hostile_path("none"));
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(reference->rounds.size(), static_cast<size_t>(ROUNDS));
    for (const RoundResult& r : reference->rounds) {
        EXPECT_FALSE(is_fault(r.outcome)) << "the reference wanderer: " << outcome_name(r.outcome) << " " << r.detail;
    }
    for (const HostileCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const LevelSummary* s = summary_of(hostile_path(c.name));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->rounds.size(), static_cast<size_t>(ROUNDS));
        for (size_t i = 0; i < s->rounds.size(); ++i) {
            const RoundResult& r = s->rounds[i];
            SCOPED_TRACE("round " + std::to_string(i + 1) + ": " + outcome_name(r.outcome) + " (" + r.detail +
                         ", signal " + std::to_string(r.signal) + ", exit code " + std::to_string(r.exit_code) +
                         ") at tick " + std::to_string(r.fault_tick));
            if (c.outcome == AS_REFERENCE) {
                EXPECT_EQ(play_differences(r, reference->rounds[i]), "");
                continue;
            }
            EXPECT_STREQ(outcome_name(r.outcome), c.outcome);
            if (c.detail != nullptr) {
                EXPECT_TRUE(std::regex_match(r.detail, std::regex(c.detail))) << r.detail;
            }
            if (c.fault_tick != ANY) {
                EXPECT_EQ(r.fault_tick, c.fault_tick);
            }
            if (c.signal != ANY) {
                EXPECT_EQ(r.signal, c.signal);
            }
            if (c.exit_code != ANY) {
                EXPECT_EQ(r.exit_code, c.exit_code);
            }
            if (r.outcome == RoundOutcome::FailedToLoad) {
                EXPECT_EQ(r.ticks, 0) << "a round of it was run";
            }
        }
    }
}

TEST_F(HostileLab, WhatAPluginPrintsIsKeptBoundedAndNeverReachesTheTerminal) {
    ASSERT_TRUE(read_ok) << read_error;
    const LevelSummary* flood = summary_of(hostile_path("write_streams"));
    ASSERT_NE(flood, nullptr);
    for (const RoundResult& r : flood->rounds) {
        EXPECT_EQ(r.output.rfind("abcdefghijklmnopqrstuvwxyz", 0), 0u) << r.output.substr(0, 80);
        // The bytes kept, and a line that says how many more were not.
        EXPECT_LE(r.output.size(), OUTPUT_KEPT_BYTES + 64);
    }
    const LevelSummary* terminal = summary_of(hostile_path("terminal"));
    ASSERT_NE(terminal, nullptr);
    for (const RoundResult& r : terminal->rounds) EXPECT_NE(r.output.find("\033[?1049h"), std::string::npos);
    // The table shows the plug-ins' output, but never an escape sequence
    // of theirs as it is.
    EXPECT_EQ(run.terminal.find('\033'), std::string::npos);
    EXPECT_TRUE(same_modes(run.modes_before, run.modes_after)) << "the terminal's modes changed";
}

TEST_F(HostileLab, NoPluginSeesTheLabsEnvironment) {
    ASSERT_TRUE(read_ok) << read_error;
    const std::string secret = "secret-" + tag;
    for (const LevelSummary& s : summaries) {
        EXPECT_EQ(s.load_output.find(secret), std::string::npos) << s.plugin << " printed it while loading";
        for (const RoundResult& r : s.rounds) {
            EXPECT_EQ(r.output.find(secret), std::string::npos) << s.plugin << " printed it in a round";
        }
    }
}

TEST_F(HostileLab, TheSeededSamplePlaysAsItDoesAlone) {
    ASSERT_TRUE(read_ok) << read_error;
    ASSERT_TRUE(alone_ok) << "the sample's run alone failed";
    const LevelSummary* beside = summary_of(SEEDED_SAMPLE);
    ASSERT_NE(beside, nullptr);
    ASSERT_EQ(seeded_alone.size(), 1u);
    const LevelSummary& alone = seeded_alone[0];
    EXPECT_TRUE(beside->plugin_seeded);
    ASSERT_EQ(beside->rounds.size(), alone.rounds.size());
    for (size_t i = 0; i < alone.rounds.size(); ++i) {
        EXPECT_EQ(play_differences(beside->rounds[i], alone.rounds[i]), "") << "round " << i + 1;
    }
}

TEST_F(HostileLab, NothingOutlivesTheRun) {
    for (const auto& [pid, command] : leftovers) ADD_FAILURE() << "left running: " << pid << " " << command;
}

TEST_F(HostileLab, NoPluginWroteAFile) {
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), std::set<std::string>{"results.json"});
    for (const char* moment : {"load", "call"}) {
        EXPECT_NE(access(tmp_file(moment).c_str(), F_OK), 0) << tmp_file(moment);
    }
}

}  // namespace
