/*
 * Runs a lab battle's rounds, each in a forked process of the lab's own. run_rounds keeps up to
 * options.jobs children going, and each child plays one round through round_process and
 * play_round. play_round loads the level and starts the plug-in's host, then routes bot_move to it
 * before any tick, recording a replay if asked. run_round_here then steps the autopilot and the
 * game's tick, counting the round's figures. The child encodes its RoundResult onto a pipe; the
 * lab polls the pipes, gathers their bytes until end of file, reaps the child and decodes the
 * result into the job's place.
 */
#include "tools/lab/battle.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "render/raster.h"
#include "sim/tick.h"
#include "sim/world.h"
#include "tools/lab/autopilot.h"
#include "tools/lab/lab_files.h"
#include "tools/lab/round_wire.h"

namespace {

// The round's count of bot shots relies on this equalling the cooldown the game's tick gives a bot
// in the tick it fires.
constexpr int32_t SHOT_COOLDOWN_TICKS = 6;  // a shooter's cooldown right after its shot
// The host's stuck limit is twenty call limits, but never under a second: a 50 ms call limit gives
// 1000 ms and a 100 ms one 2000 ms.
constexpr int32_t STUCK_AT_LEAST_MS = 1000;
constexpr int32_t STUCK_TIMES_LIMIT = 20;

// A square test: a bot counts when the player's centre is strictly closer than half the player's
// size plus the bot's range on both axes. With size 20 and range 30 the reach is 40, so a bot 39
// pixels off on each axis counts and one 40 off does not. The sums are made in 64 bits.
bool any_bot_aiming(const Actor& player) {
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == world.player_index) continue;
        const Actor& bot = world.actors[d];
        const int64_t reach = int64_t{player.size / 2} + bot.range;
        if (std::llabs(int64_t{bot.x} - player.x) < reach && std::llabs(int64_t{bot.y} - player.y) < reach) {
            return true;
        }
    }
    return false;
}

// Used with listen_to_commands, whose context must be the round's ReplayWriter, so every command
// bot_move hands out is recorded.
void pass_command(void* context, int32_t command) { replay_command(*static_cast<ReplayWriter*>(context), command); }

// Keeps the last path component, drops a ".so" ending, a "lib" prefix when more follows it, and
// one more extension if it is not a leading dot. "/x/libfoo.so" becomes "foo"; "lib.so" stays
// "lib". Spaces become underscores.
std::string file_stem(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) name.resize(name.size() - 3);
    if (name.size() > 4 && name.compare(0, 3, "lib") == 0) name = name.substr(3);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    for (char& c : name) {
        if (c == ' ' || c == '/') c = '_';
    }
    return name;
}

// The CPU backstop is 10 seconds plus tick_limit times the call limit: 3000 ticks at 50 ms give
// 160 s. It is capped at 2^30 so that it fits an int32_t.
HostLimits limits_of(const BattleOptions& options) {
    HostLimits limits;
    limits.call_limit_ms = options.call_limit_ms;
    limits.stuck_limit_ms = std::max(STUCK_AT_LEAST_MS, options.call_limit_ms * STUCK_TIMES_LIMIT);
    // A backstop far beyond what an honest round uses: the lab's own
    // watch ends a hung call long before.
    const int64_t cpu = 10 + int64_t{options.tick_limit} * options.call_limit_ms / 1000;
    limits.cpu_seconds = static_cast<int32_t>(std::min<int64_t>(cpu, 1 << 30));
    return limits;
}

std::string host_of(const BattleOptions& options) {
    return options.host_path.empty() ? host_program_path() : options.host_path;
}

// How the host's end shows in the round's result.
void take_host_end(const HostLink& host, RoundResult& r) {
    switch (host.end) {
        case HostEnd::None: return;
        case HostEnd::Crashed: r.outcome = RoundOutcome::Crashed; break;
        case HostEnd::Hung: r.outcome = RoundOutcome::Hung; break;
        case HostEnd::Corrupting: r.outcome = RoundOutcome::Corrupting; break;
        case HostEnd::BrokeRules: r.outcome = RoundOutcome::BrokeRules; break;
        case HostEnd::LoadFailed: r.outcome = RoundOutcome::FailedToLoad; break;
        case HostEnd::LinkFailed: r.outcome = RoundOutcome::Failed; break;
    }
    r.fault_tick = host.end_tick;
    r.signal = host.signal;
    r.exit_code = host.exit_code;
    r.fault = host.fault;
    r.detail = host.detail;
}

// Appends a line counting the dropped bytes, so a cut-off output says so.
std::string kept_output(const HostLink& host) {
    std::string text = host.output;
    if (host.output_dropped > 0) {
        text += "\n[" + std::to_string(host.output_dropped) + " more bytes not kept]\n";
    }
    return text;
}

// The round in its own process, recorded when asked: the replay holds the
// round up to where it ended, a faulty one too.
RoundResult play_round(const PluginInfo& plugin, const LabLevel& level, int32_t round, const BattleOptions& options) {
    RoundResult r;
    r.round = round;
    std::string error;
    if (!start_lab_level(level, error)) {
        r.detail = error;
        return r;
    }
    HostLink host;
    if (!host_start(host, host_of(options), plugin.path, limits_of(options)) || host.end != HostEnd::None) {
        take_host_end(host, r);
        r.output = kept_output(host);
        return r;
    }
    // The seed depends only on the run's seed, the level's label and the round, so a round plays
    // the same whatever job order or parallelism runs it.
    const uint64_t seed = round_seed(options.seed, level.label, round);
    host_setup(host, reinterpret_cast<const BotWall*>(world.walls), world.last_wall, host.seeded, seed);
    // Must come after the host is set up and before the first tick, so that every bot_move the
    // tick makes reaches this host.
    host_route(&host);
    if (options.record_dir.empty()) {
        r = run_round_here(options, seed, host, nullptr);
    } else {
        // Every tick with every actor asking, and keyframes besides; a very
        // long round's record ends where this runs out (it still replays).
        constexpr size_t MOST_BYTES = size_t{256} << 20;
        // About 1+8+4·actors+9 bytes per tick, plus 1 MiB, capped at 256 MiB. With 10 actors and
        // 3000 ticks that is 58·3000 + 1048576 = 1222576 bytes.
        const size_t per_tick = 1 + 8 + 4 * (static_cast<size_t>(world.last_actor) + 1) + 9;
        const size_t capacity = std::min(MOST_BYTES, (1 << 20) + per_tick * static_cast<size_t>(options.tick_limit));
        auto buffer = std::make_unique<uint8_t[]>(capacity);
        ReplayWriter writer;
        replay_begin(writer, buffer.get(), capacity, options.checksum_every);
        listen_to_commands(pass_command, &writer);
        r = run_round_here(options, seed, host, &writer);
        // The writer is local to this block, so the listener must be cleared before it goes out of
        // scope.
        listen_to_commands(nullptr, nullptr);
        const size_t size = replay_finish(writer);
        const std::string path = replay_file_name(options.record_dir, plugin.path, level.label, round);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        const bool written = out != nullptr && std::fwrite(buffer.get(), 1, size, out) == size;
        // fclose is checked too, since buffered data may only fail to reach the file there. A
        // replay that cannot be written turns even a won round into Failed.
        if (out == nullptr || std::fclose(out) != 0 || !written) {
            r.outcome = RoundOutcome::Failed;
            r.detail = path + ": cannot write the replay: " + std::strerror(errno);
        }
    }
    // Unrouted before the host stops, so no later bot_move reaches a stopped host.
    host_route(nullptr);
    host_stop(host);
    // run_round_here does not set round, so it is set again after r was replaced.
    r.round = round;
    r.output = kept_output(host);
    r.calls = host.calls;
    r.odd_commands = host.odd_commands;
    r.worst_call_ns = host.worst_call_ns;
    r.call_ns = host.call_ns;
    return r;
}

// A round's process: plays the round and writes its result to the lab.
[[noreturn]] void round_process(int result_fd, pid_t lab, const PluginInfo& plugin, const LabLevel& level,
                                int32_t round, const BattleOptions& options) {
    // The child is killed if the lab dies. The getppid check catches a lab that died before the
    // request took effect.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != lab) _exit(1);
    // A fault in the lab's own code ends the process by its signal,
    // whatever handlers a sanitizer runtime put in place, so the lab names it.
    for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(s, SIG_DFL);
    const RoundResult result = play_round(plugin, level, round, options);
    std::string bytes;
    encode_round(result, bytes);
    // Loops over partial writes and retries on EINTR. Any other failure exits with 1, which the
    // lab reports as a failed round.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(result_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);
        done += static_cast<size_t>(n);
    }
    _exit(0);
}

RoundResult failed_round(const RoundJob& job, RoundOutcome outcome, const std::string& detail) {
    RoundResult r;
    r.round = job.round;
    r.outcome = outcome;
    r.detail = detail;
    return r;
}

// A child being waited on: its pipe's read end, the job's index, and the bytes read so far.
struct RunningRound {
    pid_t pid = -1;
    int fd = -1;
    size_t job = 0;
    std::string bytes;
};

// The round's process has finished: its result, or why there is none.
RoundResult finish_round(RunningRound& running, const RoundJob& job) {
    close(running.fd);
    int status = 0;
    while (waitpid(running.pid, &status, 0) < 0 && errno == EINTR) {
    }
    RoundResult r;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && decode_round(running.bytes, r) && r.round == job.round) {
        return r;
    }
    const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                : "code " + std::to_string(WEXITSTATUS(status));
    return failed_round(job, RoundOutcome::Failed, "the round's process ended with " + how);
}

}  // namespace

// These names round-trip through outcome_from_name. A value outside the enumeration gives "?".
const char* outcome_name(RoundOutcome outcome) {
    switch (outcome) {
        case RoundOutcome::Won: return "won";
        case RoundOutcome::Lost: return "lost";
        case RoundOutcome::TimedOut: return "timed out";
        case RoundOutcome::Crashed: return "crashed";
        case RoundOutcome::Hung: return "hung";
        case RoundOutcome::Corrupting: return "corrupting";
        case RoundOutcome::BrokeRules: return "broke the rules";
        case RoundOutcome::FailedToLoad: return "failed to load";
        case RoundOutcome::Failed: return "failed";
    }
    return "?";
}

bool outcome_from_name(const std::string& name, RoundOutcome& outcome) {
    for (const RoundOutcome o : {RoundOutcome::Won, RoundOutcome::Lost, RoundOutcome::TimedOut, RoundOutcome::Crashed,
                                 RoundOutcome::Hung, RoundOutcome::Corrupting, RoundOutcome::BrokeRules,
                                 RoundOutcome::FailedToLoad, RoundOutcome::Failed}) {
        if (name == outcome_name(o)) {
            outcome = o;
            return true;
        }
    }
    return false;
}

// Every outcome but won, lost and timed out.
bool is_fault(RoundOutcome outcome) {
    return outcome != RoundOutcome::Won && outcome != RoundOutcome::Lost && outcome != RoundOutcome::TimedOut;
}

std::string replay_file_name(const std::string& dir, const std::string& plugin, const std::string& level,
                             int32_t round) {
    char number[16];
    // Rounds are numbered from 1 and padded to two digits: round 0 gives "01" and round 99 gives
    // "100".
    std::snprintf(number, sizeof number, "%02d", round + 1);
    return dir + "/" + file_stem(plugin) + "-level" + file_stem(level) + "-round" + number + ".replay";
}

// Mixes the seed with each byte of the label by xor then multiply, then mixes in the round, and
// ends with an xor-shift and a multiply. Equal inputs always give the same seed.
uint64_t round_seed(uint64_t seed, const std::string& level, int32_t round) {
    uint64_t h = seed ^ 0x243F6A8885A308D3ull;
    for (const char c : level) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    h ^= static_cast<uint64_t>(round) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
    return h * 0xBF58476D1CE4E5B9ull;
}

RoundResult run_round_here(const BattleOptions& options, uint64_t seed, HostLink& host, ReplayWriter* replay) {
    RoundResult r{};
    // Stays TimedOut unless the tick loop finds a win or a loss, or take_host_end sets a fault.
    r.outcome = RoundOutcome::TimedOut;
    r.first_in_box_tick = -1;
    Autopilot pilot;
    autopilot_start(pilot, seed);
    const uint32_t start_size = world.actors[world.player_index].size;
    // The player's size as the last tick left it; a destroyed player's
    // record leaves the table in the tick after the one that hit it.
    uint32_t player_size = start_size;
    for (int32_t tick = 0; tick < options.tick_limit; ++tick) {
        host.tick = tick;
        if (!host_check(host)) break;
        const Actor& before = world.actors[world.player_index];
        // Tested on the player as it stands before this tick's inputs.
        if (r.first_in_box_tick < 0 && any_bot_aiming(before)) r.first_in_box_tick = tick;

        apply_player_input(autopilot_decide(pilot));
        if (replay != nullptr) replay_tick_starts(*replay);
        SimulationTick(0, 0, 0, 0, 0);
        if (replay != nullptr) replay_tick_ends(*replay);
        r.ticks = tick + 1;
        // A host that ended inside the tick stops the round here; take_host_end later gives the
        // fault as the outcome.
        if (host.end != HostEnd::None) break;

        if (world.GameState != DESTROYED) {
            const uint32_t size_after = world.actors[world.player_index].size;
            // Every drop in the player's size counts as hits, so a drop of 3 adds 3.
            if (size_after < player_size) r.hits_on_player += static_cast<int32_t>(player_size - size_after);
            player_size = size_after;
        }
        for (int32_t d = 0; d <= world.last_actor; ++d) {
            if (d == world.player_index) continue;
            const Actor& bot = world.actors[d];
            // A bot destroyed in this tick may still have fired in it.
            if (bot.fire_cooldown == SHOT_COOLDOWN_TICKS && bot.shot_visible != 0) r.bot_shots += 1;
            if (bot.size < DESTROYED_BELOW_SIZE) continue;
            r.bot_ticks += 1;
            if (bot.blocked != 0) r.blocked_bot_ticks += 1;
        }
        if (world.GameState == LEVEL_DONE) {
            r.outcome = RoundOutcome::Won;
            break;
        }
        if (world.GameState == DESTROYED) {
            r.outcome = RoundOutcome::Lost;
            break;
        }
    }
    // A host spinning where no call would show it is caught at the end.
    if (host.end == HostEnd::None) host_check(host);
    take_host_end(host, r);
    // Taken from the last size seen, so a destroyed player's loss ends at its size before the
    // fatal tick; a grown player counts 0.
    r.hp_lost = player_size < start_size ? static_cast<int32_t>(start_size - player_size) : 0;
    return r;
}

// Starts the host once to see whether the plug-in loads and whether it exports bot_seed, then
// stops it.
PluginInfo probe_plugin(const std::string& path, const BattleOptions& options) {
    // No process of the same user may read or write the lab's memory.
    prctl(PR_SET_DUMPABLE, 0);
    PluginInfo info;
    info.path = path;
    HostLink host;
    host_start(host, host_of(options), path, limits_of(options));
    info.loaded = host.end == HostEnd::None;
    info.lab_failed = host.end == HostEnd::LinkFailed;
    info.seeded = host.seeded;
    if (!info.loaded) info.load_error = host.detail.empty() ? host_end_text(host) : host.detail;
    host_stop(host);
    info.output = kept_output(host);
    return info;
}

std::vector<RoundResult> run_rounds(const std::vector<PluginInfo>& plugins, const std::vector<LabLevel>& levels,
                                    const std::vector<RoundJob>& jobs, const BattleOptions& options,
                                    RoundProgress progress, void* context) {
    prctl(PR_SET_DUMPABLE, 0);
    std::vector<RoundResult> results(jobs.size());
    std::vector<RunningRound> running;
    // Always at least one round at a time, even when jobs is 0 or negative.
    const size_t side_by_side = static_cast<size_t>(std::max(1, options.jobs));
    size_t next = 0;
    // Taken before any fork, so each child can compare it with getppid.
    const pid_t lab = getpid();
    while (next < jobs.size() || !running.empty()) {
        while (running.size() < side_by_side && next < jobs.size()) {
            const size_t index = next++;
            const RoundJob& job = jobs[index];
            const PluginInfo& plugin = plugins[job.plugin];
            // A plug-in that did not load gets its result at once, with no process.
            if (!plugin.loaded) {
                results[index] = failed_round(job, plugin.lab_failed ? RoundOutcome::Failed : RoundOutcome::FailedToLoad,
                                              plugin.load_error);
                if (progress != nullptr) progress(context);
                continue;
            }
            int pipe_fds[2];
            // O_CLOEXEC keeps the pipe's ends from outliving an exec in any child.
            if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
                results[index] = failed_round(job, RoundOutcome::Failed, std::string("no pipe: ") + std::strerror(errno));
                continue;
            }
            // Flushed so that output buffered before the fork is written once, by the lab, and is
            // not left in the child's copy.
            std::fflush(nullptr);
            const pid_t pid = fork();
            // round_process never returns, so the child never runs the lab's loop.
            if (pid == 0) {
                close(pipe_fds[0]);
                round_process(pipe_fds[1], lab, plugin, levels[job.level], job.round, options);
            }
            // Closing the write end in the lab lets end of file arrive once the child has closed
            // or exited.
            close(pipe_fds[1]);
            if (pid < 0) {
                close(pipe_fds[0]);
                results[index] = failed_round(job, RoundOutcome::Failed, std::string("no process: ") + std::strerror(errno));
                continue;
            }
            RunningRound round;
            round.pid = pid;
            round.fd = pipe_fds[0];
            round.job = index;
            running.push_back(std::move(round));
        }
        // Every job just taken may have been given a result without a process, so the loop checks
        // for more work.
        if (running.empty()) continue;
        std::vector<pollfd> fds(running.size());
        for (size_t i = 0; i < running.size(); ++i) fds[i] = pollfd{running[i].fd, POLLIN, 0};
        // Waits with no timeout. Other errors leave the remaining results at their default,
        // Failed.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        // Walks backwards so erasing entry i shifts only entries already visited, keeping fds[i]
        // matched to running[i].
        for (size_t i = running.size(); i-- > 0;) {
            if (fds[i].revents == 0) continue;
            char buffer[65536];
            // Zero bytes (end of file) or an error other than EINTR ends the round.
            const ssize_t n = read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].bytes.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            const size_t index = running[i].job;
            results[index] = finish_round(running[i], jobs[index]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            if (progress != nullptr) progress(context);
        }
    }
    return results;
}

LevelSummary summarize(const PluginInfo& plugin, const LabLevel& level, std::vector<RoundResult> rounds) {
    LevelSummary summary;
    summary.plugin = plugin.path;
    summary.level = level.label;
    summary.player_size = level.player_size;
    summary.plugin_seeded = plugin.seeded;
    summary.load_error = plugin.loaded ? "" : plugin.load_error;
    summary.load_output = plugin.output;
    // Sorted by round number, whatever order the rounds came in. The calls' times are joined
    // together and their counts added up.
    std::sort(rounds.begin(), rounds.end(), [](const RoundResult& a, const RoundResult& b) { return a.round < b.round; });
    for (const RoundResult& r : rounds) {
        summary.calls += r.calls;
        summary.odd_commands += r.odd_commands;
        summary.worst_call_ns = std::max(summary.worst_call_ns, r.worst_call_ns);
        summary.call_ns.insert(summary.call_ns.end(), r.call_ns.begin(), r.call_ns.end());
    }
    summary.rounds = std::move(rounds);
    return summary;
}

LevelSummary run_level(const std::string& plugin_path, const LabLevel& level, const BattleOptions& options) {
    const std::vector<PluginInfo> plugins{probe_plugin(plugin_path, options)};
    const std::vector<LabLevel> levels{level};
    std::vector<RoundJob> jobs;
    // One plug-in and one level at index 0, with rounds 0 to rounds−1, and no progress callback.
    for (int32_t round = 0; round < options.rounds; ++round) jobs.push_back(RoundJob{0, 0, round});
    return summarize(plugins[0], level, run_rounds(plugins, levels, jobs, options, nullptr, nullptr));
}
