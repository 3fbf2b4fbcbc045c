/*
 * Runs a plug-in host as a child process and speaks the channel protocol with it from the lab's
 * side, timing each call and deciding how the host ended. host_start forks and execs the host,
 * then waits for its load report. host_setup sends the walls and seed once. host_send_calls sends
 * a tick's calls, after which host_answer must be called once per call, in order, to take each
 * reply; host_call does both for a single call. Every wait runs in WAIT_SLICE_MS slices so that
 * limits are checked while the host is silent. All outcomes go through end_host, whose first
 * verdict sticks, and host_stop kills and reaps the host and collects its remaining output.
 */
#include "tools/lab/host_link.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// Also the channel's receive timeout, so a recv that sees nothing returns at least this often and
// the limits get looked at.
constexpr int32_t WAIT_SLICE_MS = 10;        // how often a slow answer's limits are looked at
// Subtracted on each look in watch_outside_calls for the host's own reading, copying and replying;
// only processor time beyond it counts against the plug-in.
constexpr int64_t HOST_WORK_NS = 200000;     // processor time the host may use around an answer
// The code the host's SIGSYS handler passes to exit_group after reporting.
constexpr int32_t EXIT_REFUSED_CALL = 128 + SIGSYS;  // the host's handler ends it so
// The host's code for a bad start, and the child's own code when it cannot set itself up before
// execve; while loading it is reported as LinkFailed rather than blamed on the plug-in.
constexpr int32_t EXIT_HOST_NOT_LOCKED = 120;        // the host could not lock itself down
// The most call times kept; when full, note_call_time halves them and doubles its stride.
constexpr size_t SAMPLE_CAPACITY = 4096;

int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Returns 0 when there is no clock or the read fails, which makes every processor-time difference
// 0, so those limits never trip.
int64_t host_cpu_ns(const HostLink& link) {
    timespec t{};
    if (!link.have_cpu_clock || clock_gettime(link.cpu_clock, &t) != 0) return 0;
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// libseccomp returns a malloc'd name that the caller frees; an unknown number falls back to
// "system call N".
std::string syscall_name(int32_t number) {
    char* name = seccomp_syscall_resolve_num_arch(SCMP_ARCH_NATIVE, number);
    if (name == nullptr) return "system call " + std::to_string(number);
    std::string text = name;
    std::free(name);
    return text;
}

// Keeps what the host printed, up to OUTPUT_KEPT_BYTES; the rest is counted.
void drain_output(HostLink& link) {
    // The read end is non-blocking: the loop reads until it would block (the pipe stays open) or
    // reaches end of file (closed, output_fd set to -1).
    if (link.output_fd < 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(link.output_fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (n == 0) {
                close(link.output_fd);
                link.output_fd = -1;
            }
            return;
        }
        // Example: with room for 96 more bytes and a 4096-byte read, 96 bytes are appended and
        // 4000 are added to output_dropped.
        const size_t room = OUTPUT_KEPT_BYTES - std::min(OUTPUT_KEPT_BYTES, link.output.size());
        const size_t kept = std::min(room, static_cast<size_t>(n));
        link.output.append(buffer, kept);
        link.output_dropped += n - static_cast<ssize_t>(kept);
    }
}

void end_host(HostLink& link, HostEnd end, std::string detail) {
    // The first verdict wins: a later one, such as a crash seen while a hung host is stopped,
    // leaves end, end_tick and detail as they were.
    if (link.end != HostEnd::None) return;
    link.end = end;
    link.end_tick = link.tick;
    link.detail = std::move(detail);
}

// The host's status once it has gone (or been made to go).
void reap(HostLink& link, int& status, bool& reaped) {
    reaped = false;
    if (link.pid <= 0) return;
    // It closed the channel; give it a moment to finish dying on its own,
    // so that its own signal or exit code is what is reported.
    for (int i = 0; i < 200; ++i) {
        // Polls up to 200 times, 1 ms apart; if the host is still alive after that, reaped stays
        // false and pid stays set, so host_stop can kill it later.
        const pid_t done = waitpid(link.pid, &status, WNOHANG);
        if (done == link.pid) {
            reaped = true;
            link.pid = -1;
            return;
        }
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

// Declared ahead because refused_call_left, above its definition, calls it.
void refused_call(HostLink& link, const RefusedCallMessage& message);

// A refused call the host's handler reported just before the host ended,
// still waiting on the channel.
bool refused_call_left(HostLink& link) {
    if (link.channel < 0) return false;
    alignas(8) uint8_t buffer[CHANNEL_MESSAGE_MAX];
    for (;;) {
        // Reads without waiting, skipping other messages, until it finds a refused-call report or
        // the channel has nothing more.
        const ssize_t got = recv(link.channel, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) return false;
        HostMessageKind kind{};
        std::memcpy(&kind, buffer, sizeof kind);
        if (kind == HostMessageKind::RefusedCall && got == static_cast<ssize_t>(sizeof(RefusedCallMessage))) {
            RefusedCallMessage message{};
            std::memcpy(&message, buffer, sizeof message);
            refused_call(link, message);
            return true;
        }
    }
}

// The channel closed: the host died, exited or dropped it.
void host_went_away(HostLink& link, bool loading) {
    // The order matters: reap first so the status is known, then drain output, then let a
    // refused-call report left by the handler decide ahead of how the process ended.
    int status = 0;
    bool reaped = false;
    reap(link, status, reaped);
    drain_output(link);
    if (refused_call_left(link)) return;
    // The channel closed but the process had not ended within reap's wait.
    if (!reaped) {
        end_host(link, loading ? HostEnd::LoadFailed : HostEnd::Crashed,
                 loading ? "closed its channel to the lab in its start-up code" : "closed its channel to the lab");
        return;
    }
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        // The processor time limit's signal.
        if (sig == SIGXCPU) {
            end_host(link, loading ? HostEnd::LoadFailed : HostEnd::Hung,
                     loading ? "hung in its start-up code (used up its processor time)" : "used up its processor time");
            return;
        }
        // Only a refused call ends a host by this signal, when the plug-in
        // has blocked it so that the host's handler cannot report it.
        if (sig == SIGSYS) {
            end_host(link, loading ? HostEnd::LoadFailed : HostEnd::BrokeRules,
                     loading ? "broke the rules in its start-up code" : "a refused system call");
            return;
        }
        // Kept so that host_end_text can name the signal; after loading the detail stays empty
        // because the text is built from this.
        link.signal = sig;
        end_host(link, loading ? HostEnd::LoadFailed : HostEnd::Crashed,
                 loading ? "crashed in its start-up code (signal " + std::to_string(sig) + ")" : "");
        return;
    }
    const int code = WEXITSTATUS(status);
    // The handler's own exit code, with no report left on the channel.
    if (code == EXIT_REFUSED_CALL) {
        end_host(link, loading ? HostEnd::LoadFailed : HostEnd::BrokeRules,
                 loading ? "broke the rules in its start-up code" : "a refused system call");
        return;
    }
    // After loading, 120 is just an ordinary exit code.
    if (loading && code == EXIT_HOST_NOT_LOCKED) {
        end_host(link, HostEnd::LinkFailed, "the plug-in host could not lock itself down");
        return;
    }
    link.exit_code = code;
    end_host(link, loading ? HostEnd::LoadFailed : HostEnd::Crashed,
             loading ? "exited in its start-up code (code " + std::to_string(code) + ")" : "");
}

void refused_call(HostLink& link, const RefusedCallMessage& message) {
    link.syscall = message.syscall;
    const std::string name = syscall_name(message.syscall);
    // A report counts against the start-up code only while no call has been sent (next_call still
    // 1) and no verdict exists; otherwise it is BrokeRules, with the call's name as the detail.
    if (message.loading != 0 && link.end == HostEnd::None && link.next_call == 1) {
        end_host(link, HostEnd::LoadFailed, "broke the rules in its start-up code (" + name + ")");
    } else {
        end_host(link, HostEnd::BrokeRules, name);
    }
}

// Receives one message into buffer within the limits of the current wait:
// its size, or 0 when the host ended meanwhile (link.end set).
size_t receive(HostLink& link, void* buffer, size_t capacity, bool loading) {
    for (;;) {
        // The channel has an SO_RCVTIMEO of WAIT_SLICE_MS, so recv fails with EAGAIN each slice
        // while nothing arrives; each slice drains output and checks limits measured from
        // answer_clock_ns and answer_cpu_ns.
        const ssize_t got = recv(link.channel, buffer, capacity, 0);
        if (got > 0) return static_cast<size_t>(got);
        // 0 is the host closing the channel; any error other than a timeout or an interruption is
        // treated the same way.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            host_went_away(link, loading);
            return 0;
        }
        drain_output(link);
        const int64_t waited = now_ns() - link.answer_clock_ns;
        const int64_t cpu = host_cpu_ns(link) - link.answer_cpu_ns;
        // While loading only wall time counts. After it, with call_limit_ms 50 and stuck_limit_ms
        // 1000, a call that spins ends as Hung after about 50 ms of host processor time, while one
        // that sleeps ends after 1 s of wall time.
        if (loading) {
            if (waited > int64_t{link.limits.load_limit_ms} * 1000000) {
                end_host(link, HostEnd::LoadFailed, "hung in its start-up code");
                return 0;
            }
        } else if (cpu > int64_t{link.limits.call_limit_ms} * 1000000 ||
                   waited > int64_t{link.limits.stuck_limit_ms} * 1000000) {
            end_host(link, HostEnd::Hung, "");
            return 0;
        }
    }
}

void note_call_time(HostLink& link, int64_t ns) {
    link.calls += 1;
    link.worst_call_ns = std::max(link.worst_call_ns, ns);
    // Every call updates the count and the worst time; only calls whose number minus one is a
    // multiple of call_stride are sampled.
    if ((link.calls - 1) % link.call_stride != 0) return;
    // Example: with stride 1 and 4096 samples, call 4097 keeps calls 1, 3, ..., 4095, the stride
    // becomes 2, and since 4096 is even call 4097 is kept; call 4098 is skipped.
    if (link.call_ns.size() == SAMPLE_CAPACITY) {
        // Keep every other sample and time half as often from now on.
        for (size_t i = 0; i < SAMPLE_CAPACITY / 2; ++i) link.call_ns[i] = link.call_ns[2 * i];
        link.call_ns.resize(SAMPLE_CAPACITY / 2);
        link.call_stride *= 2;
        if ((link.calls - 1) % link.call_stride != 0) return;
    }
    // Samples are int32 nanoseconds, so a call over about 2.1 s is recorded as INT32_MAX.
    link.call_ns.push_back(static_cast<int32_t>(std::min<int64_t>(ns, INT32_MAX)));
}

// Processor time the host used since it was last looked at, beyond what
// its own answering takes, counts as used outside calls.
bool watch_outside_calls(HostLink& link, int64_t cpu_now) {
    // Example: last seen at 10.0 ms and now at 10.5 ms, 0.3 ms counts as outside. The total
    // accumulates over the host's life and is compared with one call's limit.
    const int64_t outside = cpu_now - link.cpu_seen_ns - HOST_WORK_NS;
    if (outside > 0) link.outside_cpu_ns += outside;
    link.cpu_seen_ns = std::max(link.cpu_seen_ns, cpu_now);
    if (link.outside_cpu_ns > int64_t{link.limits.call_limit_ms} * 1000000) {
        end_host(link, HostEnd::Hung, "used processor time between calls");
        return false;
    }
    return true;
}

void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

bool host_start(HostLink& link, const std::string& host_program, const std::string& plugin_path,
                const HostLimits& limits) {
    // Every field is reset, so a link can be reused for a new host.
    link = HostLink{};
    link.limits = limits;
    link.call_ns.reserve(SAMPLE_CAPACITY);
    // The plug-in is named by its whole path, so that the loader does not
    // go searching the library path for a bare name.
    char resolved[PATH_MAX];
    if (realpath(plugin_path.c_str(), resolved) == nullptr) {
        // A path that cannot be resolved is the plug-in's failure, not the link's, so the result
        // is true with LoadFailed.
        end_host(link, HostEnd::LoadFailed, std::string("cannot load it: ") + std::strerror(errno));
        return true;
    }

    int channel[2] = {-1, -1};
    int output[2] = {-1, -1};
    // exec_error is close-on-exec: a successful execve closes its write end and the parent reads
    // end of file, while a failed one sends errno through it.
    int exec_error[2] = {-1, -1};
    const int null_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null_input < 0 || socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) != 0 ||
        pipe2(output, O_CLOEXEC) != 0 || pipe2(exec_error, O_CLOEXEC) != 0) {
        end_host(link, HostEnd::LinkFailed, std::string("cannot make the host's channel: ") + std::strerror(errno));
        for (int fd : {null_input, channel[0], channel[1], output[0], output[1], exec_error[0], exec_error[1]}) {
            if (fd >= 0) close(fd);
        }
        return false;
    }

    // Everything the child needs is made before the fork.
    const pid_t parent = getpid();
    const std::string parent_text = std::to_string(parent);
    const std::string memory_text = std::to_string(limits.memory_mib);
    const std::string cpu_text = std::to_string(limits.cpu_seconds);
    const char* argv[] = {"arena-lab-host", "--parent", parent_text.c_str(), "--memory-mib", memory_text.c_str(),
                          "--cpu-seconds", cpu_text.c_str(), resolved, nullptr};
    // The plug-in sees none of the lab's environment but the run's tag.
    std::string run_tag;
    if (const char* tag = std::getenv("ARENA_LAB_RUN")) run_tag = std::string("ARENA_LAB_RUN=") + tag;
    // At most two entries, plus the terminating null.
    const char* envp[3] = {nullptr, nullptr, nullptr};
    size_t env_count = 0;
    if (!run_tag.empty()) envp[env_count++] = run_tag.c_str();
#if defined(__SANITIZE_ADDRESS__)
    // The host's filter leaves no room for a leak check at exit, and a
    // plug-in out of memory should see malloc fail as it would elsewhere.
    envp[env_count++] = "ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:handle_segv=0:handle_abort=0";
#endif

    const pid_t pid = fork();
    if (pid == 0) {
        // A session of its own: no terminal, and a process group the lab
        // can kill as a whole.
        setsid();
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Catches a lab that died before PR_SET_PDEATHSIG took effect.
        if (getppid() != parent) _exit(EXIT_HOST_NOT_LOCKED);
        // stdout and stderr become one open file description of the output pipe, so the O_NONBLOCK
        // set below applies to both.
        if (dup2(null_input, STDIN_FILENO) < 0 || dup2(output[1], STDOUT_FILENO) < 0 ||
            dup2(output[1], STDERR_FILENO) < 0 || dup2(channel[1], HOST_CHANNEL_FD) < 0) {
            _exit(EXIT_HOST_NOT_LOCKED);
        }
        // A plug-in that prints more than the lab reads loses the rest
        // instead of blocking.
        fcntl(STDOUT_FILENO, F_SETFL, O_NONBLOCK);
        // Keeps fds 0 to 3 and exec_error's write end, which execve closes by itself if it
        // succeeds.
        for (int fd = HOST_CHANNEL_FD + 1; fd < 1024; ++fd) {
            if (fd != exec_error[1]) close(fd);
        }
        execve(host_program.c_str(), const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        const int error = errno;
        (void)!write(exec_error[1], &error, sizeof error);
        _exit(127);
    }
    // The parent's copies of the write ends are closed before the read below; otherwise exec_error
    // and the output pipe would never reach end of file.
    close(null_input);
    close(channel[1]);
    close(output[1]);
    close(exec_error[1]);
    if (pid < 0) {
        end_host(link, HostEnd::LinkFailed, std::string("cannot start the host: ") + std::strerror(errno));
        close(channel[0]);
        close(output[0]);
        close(exec_error[0]);
        return false;
    }
    link.pid = pid;
    link.channel = channel[0];
    link.output_fd = output[0];
    fcntl(link.output_fd, F_SETFL, O_NONBLOCK);
    int error = 0;
    // Blocks until execve succeeds (end of file) or fails (errno). A child that exits before
    // execve also gives end of file and is judged later by its exit code.
    const ssize_t failed = read(exec_error[0], &error, sizeof error);
    close(exec_error[0]);
    if (failed == static_cast<ssize_t>(sizeof error)) {
        end_host(link, HostEnd::LinkFailed, host_program + ": cannot start the plug-in host: " + std::strerror(error));
        host_stop(link);
        return false;
    }
    // The child's processor clock, used by every processor-time limit.
    link.have_cpu_clock = clock_getcpuclockid(pid, &link.cpu_clock) == 0;
    const timeval slice{0, WAIT_SLICE_MS * 1000};
    setsockopt(link.channel, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);

    link.answer_clock_ns = now_ns();
    // A baseline of 0 does no harm, because the load wait checks wall time only.
    link.answer_cpu_ns = 0;
    // Sized for the largest of the three answers a loading host sends.
    alignas(8) uint8_t buffer[sizeof(LoadFailedMessage)];
    const size_t got = receive(link, buffer, sizeof buffer, true);
    if (got == 0) {
        host_stop(link);
        // True when the plug-in was found at fault, false when the link itself failed.
        return link.end != HostEnd::LinkFailed;
    }
    HostMessageKind kind{};
    std::memcpy(&kind, buffer, sizeof kind);
    if (kind == HostMessageKind::Loaded && got == sizeof(LoadedMessage)) {
        LoadedMessage loaded{};
        std::memcpy(&loaded, buffer, sizeof loaded);
        link.seeded = loaded.seeded != 0;
    } else if (kind == HostMessageKind::LoadFailed && got == sizeof(LoadFailedMessage)) {
        LoadFailedMessage message{};
        std::memcpy(&message, buffer, sizeof message);
        message.reason[sizeof message.reason - 1] = '\0';
        end_host(link, HostEnd::LoadFailed, message.reason);
    } else if (kind == HostMessageKind::RefusedCall && got == sizeof(RefusedCallMessage)) {
        RefusedCallMessage message{};
        std::memcpy(&message, buffer, sizeof message);
        // Any refused call before Loaded is the start-up code's, whatever the host's flag says.
        message.loading = 1;
        refused_call(link, message);
    } else {
        end_host(link, HostEnd::LoadFailed, "sent the lab something other than a plug-in host's answer");
    }
    if (link.end != HostEnd::None) {
        host_stop(link);
        return true;
    }
    // The baseline for watch_outside_calls, so that processor time spent loading is not counted as
    // outside calls.
    link.cpu_seen_ns = host_cpu_ns(link);
    return true;
}

bool host_setup(HostLink& link, const BotWall* walls, int32_t last_wall, bool give_seed, uint64_t seed) {
    if (link.end != HostEnd::None) return false;
    SetupMessage setup{};
    setup.kind = LabMessageKind::Setup;
    setup.give_seed = give_seed ? 1 : 0;
    setup.seed = seed;
    // Example: last_wall -1 gives count 0 and last_wall -1; 200 gives 110 and 109. The whole
    // struct is sent whatever the count, since the host accepts only that size. No reply is
    // expected.
    const int32_t count = std::clamp(last_wall + 1, 0, CHANNEL_WALL_CAPACITY);
    setup.last_wall = count - 1;
    std::memcpy(setup.walls, walls, static_cast<size_t>(count) * sizeof(BotWall));
    // With MSG_NOSIGNAL, a gone host makes send fail instead of raising SIGPIPE in the lab.
    if (send(link.channel, &setup, sizeof setup, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof setup)) {
        host_went_away(link, false);
        return false;
    }
    return true;
}

bool host_send_calls(HostLink& link, const CallEntry* calls, uint32_t count) {
    if (link.end != HostEnd::None) return false;
    // A single static buffer serves every link, keeping the large batch off the stack.
    static CallBatchMessage batch;
    // Calls past the capacity are neither sent nor numbered.
    count = std::min(count, CHANNEL_BATCH_CAPACITY);
    batch.kind = LabMessageKind::Calls;
    batch.first_call = link.next_call;
    batch.count = count;
    std::memcpy(batch.entries, calls, count * sizeof(CallEntry));
    // One processor reading both checks time outside calls and becomes the first call's baseline;
    // the wall clock is read before send, so sending counts toward the first call.
    const int64_t cpu = host_cpu_ns(link);
    if (!watch_outside_calls(link, cpu)) return false;
    const int64_t sent = now_ns();
    const size_t bytes = call_batch_bytes(count);
    if (send(link.channel, &batch, bytes, MSG_NOSIGNAL) != static_cast<ssize_t>(bytes)) {
        host_went_away(link, false);
        return false;
    }
    link.next_call += count;
    link.answer_clock_ns = sent;
    link.answer_cpu_ns = cpu;
    return true;
}

bool host_answer(HostLink& link, int32_t& command, uint8_t* memory) {
    if (link.end != HostEnd::None) return false;
    // Equal counters mean every call sent already has its answer.
    if (link.next_answer == link.next_call) {
        end_host(link, HostEnd::LinkFailed, "the lab asked for an answer to a call it never sent");
        return false;
    }
    alignas(8) uint8_t buffer[sizeof(ReplyMessage)];
    const size_t got = receive(link, buffer, sizeof buffer, false);
    if (got == 0) return false;
    const int64_t answered = now_ns();
    const int64_t cpu = host_cpu_ns(link);
    HostMessageKind kind{};
    std::memcpy(&kind, buffer, sizeof kind);
    if (kind == HostMessageKind::RefusedCall && got == sizeof(RefusedCallMessage)) {
        RefusedCallMessage message{};
        std::memcpy(&message, buffer, sizeof message);
        refused_call(link, message);
        host_stop(link);
        return false;
    }
    ReplyMessage reply{};
    if (kind != HostMessageKind::Reply || got != sizeof reply) {
        end_host(link, HostEnd::BrokeRules, "sent the lab something other than an answer");
        return false;
    }
    std::memcpy(&reply, buffer, sizeof reply);
    // Calls are answered in order, so the reply must carry the number that follows the last one
    // taken.
    if (reply.call != link.next_answer) {
        end_host(link, HostEnd::BrokeRules, "answered a call out of turn");
        return false;
    }
    // The call's own processor time counts against its limit, even when
    // its answer came in time.
    if (cpu - link.answer_cpu_ns > int64_t{link.limits.call_limit_ms} * 1000000) {
        end_host(link, HostEnd::Hung, "");
        return false;
    }
    link.next_answer += 1;
    // Each call is timed from the previous answer, or from the send for the first. In a batch of
    // three, the second call's time starts when the first reply arrives. cpu_seen_ns moves as
    // well, so time spent in calls is not counted as outside them.
    note_call_time(link, answered - link.answer_clock_ns);
    link.answer_clock_ns = answered;
    link.answer_cpu_ns = cpu;
    link.cpu_seen_ns = cpu;
    if (reply.fault != CallFault::None) {
        link.fault = reply.fault == CallFault::WroteIntoWalls ? PluginFault::WroteIntoWalls
                                                              : PluginFault::WroteOutsideMemory;
        end_host(link, HostEnd::Corrupting, "");
        return false;
    }
    // Bits beyond the three commands are counted, and the command is still passed on unchanged.
    const bool odd = (reply.command & ~(BOT_TURN_LEFT | BOT_TURN_RIGHT | BOT_ADVANCE)) != 0;
    if (odd) link.odd_commands += 1;
    command = reply.command;
    std::memcpy(memory, reply.memory, BOT_MEMORY_SIZE);
    return true;
}

bool host_call(HostLink& link, int32_t x, int32_t y, int32_t heading, uint32_t size, int32_t& command,
               uint8_t* memory) {
    CallEntry call{};
    call.x = x;
    call.y = y;
    call.heading = heading;
    call.size = size;
    std::memcpy(call.memory, memory, BOT_MEMORY_SIZE);
    // memory is both the input and, on success, the bot's new memory.
    return host_send_calls(link, &call, 1) && host_answer(link, command, memory);
}

bool host_check(HostLink& link) {
    // Meant for between ticks: collects output and charges processor time the host used while the
    // lab was not waiting on it.
    drain_output(link);
    if (link.end != HostEnd::None) return false;
    return watch_outside_calls(link, host_cpu_ns(link));
}

void host_stop(HostLink& link) {
    if (link.pid > 0) {
        // The host leads its own session, so its group id is its pid. The negative pid kills the
        // whole group, and the second kill reaches the host if it had not yet called setsid.
        kill(-link.pid, SIGKILL);
        kill(link.pid, SIGKILL);
        int status = 0;
        // A blocking reap, retried when a signal interrupts it.
        while (waitpid(link.pid, &status, 0) < 0 && errno == EINTR) {
        }
        link.pid = -1;
    }
    close_fd(link.channel);
    if (link.output_fd >= 0) {
        // The write end died with the host: what is left is there to read.
        // Should anything of the host's have slipped out of its group and
        // kept the pipe open, the lab does not wait on it for long.
        const int64_t give_up = now_ns() + 100000000;
        // Stops early once drain_output reaches end of file and sets output_fd to -1.
        while (link.output_fd >= 0 && now_ns() < give_up) {
            pollfd ready{link.output_fd, POLLIN, 0};
            if (poll(&ready, 1, 10) > 0) drain_output(link);
        }
        close_fd(link.output_fd);
    }
}

std::string host_end_text(const HostLink& link) {
    switch (link.end) {
        case HostEnd::None: return "";
        // Prefers the signal, then the exit code, then the detail set when the channel closed
        // without the process ending.
        case HostEnd::Crashed:
            if (link.signal != 0) return "crashed (signal " + std::to_string(link.signal) + ")";
            if (link.exit_code >= 0) return "crashed (exited with code " + std::to_string(link.exit_code) + ")";
            return "crashed (" + link.detail + ")";
        case HostEnd::Hung: return link.detail.empty() ? "hung" : "hung (" + link.detail + ")";
        case HostEnd::Corrupting:
            return link.fault == PluginFault::WroteIntoWalls ? "corrupting (wrote into the wall table)"
                                                             : "corrupting (wrote outside its memory area)";
        case HostEnd::BrokeRules: return "broke the rules (" + link.detail + ")";
        case HostEnd::LoadFailed: return "failed to load (" + link.detail + ")";
        case HostEnd::LinkFailed: return "failed (" + link.detail + ")";
    }
    return "";
}
