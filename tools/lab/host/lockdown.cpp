#include "tools/lab/host/lockdown.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "tools/lab/channel.h"

namespace {

// Open files: the standard three, the channel, and what the loader opens
// on the way (the plug-in, its libraries); the host needs no more.
constexpr rlim_t MOST_OPEN_FILES = 32;

volatile sig_atomic_t still_loading = 1;
alignas(16) uint8_t handler_stack[64 * 1024];

bool set_limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    return setrlimit(resource, &limit) == 0;
}

// The address space the host holds now: the limit is that plus the
// plug-in's share, so that whatever the runtime reserved at start (a
// sanitizer's shadow, say) does not count against the plug-in.
int64_t address_space_bytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long pages = 0;
    const int got = std::fscanf(f, "%ld", &pages);
    std::fclose(f);
    return got == 1 ? int64_t{pages} * sysconf(_SC_PAGESIZE) : -1;
}

// Tells the lab which call was refused and ends the host. Only the calls
// every filter allows: a write on the channel and the exit. The refused
// call itself never ran.
void on_refused_call(int, siginfo_t* info, void*) {
    RefusedCallMessage message{};
    message.kind = HostMessageKind::RefusedCall;
    message.syscall = info->si_syscall;
    message.loading = still_loading != 0 ? 1 : 0;
    syscall(SYS_write, HOST_CHANNEL_FD, &message, sizeof message);
    syscall(SYS_exit_group, 128 + SIGSYS);
}

struct Rule {
    int syscall;
    unsigned arguments;  // 0 or 1 comparisons
    scmp_arg_cmp compare;
};

bool add_rules(scmp_filter_ctx filter, const Rule* rules, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Rule& r = rules[i];
        const int result = r.arguments == 0 ? seccomp_rule_add(filter, SCMP_ACT_ALLOW, r.syscall, 0)
                                            : seccomp_rule_add(filter, SCMP_ACT_ALLOW, r.syscall, 1, r.compare);
        if (result != 0) return false;
    }
    return true;
}

bool load_filter(const Rule* rules, size_t count) {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_TRAP);
    if (filter == nullptr) return false;
    // No new privileges is set once, before the first filter: loading the
    // second may not ask for it again, since the first refuses prctl.
    const bool ok = seccomp_attr_set(filter, SCMP_FLTATR_CTL_NNP, 0) == 0 && add_rules(filter, rules, count) &&
                    seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
}

Rule plain(int syscall) { return Rule{syscall, 0, {}}; }
Rule when(int syscall, scmp_arg_cmp compare) { return Rule{syscall, 1, compare}; }

// What both filters allow: memory, time, waiting, the channel, the
// plug-in's output, a signal to itself (abort, raise) and exit.
constexpr size_t MAX_RULES = 64;
size_t common_rules(Rule* rules) {
    const pid_t self = getpid();
    size_t n = 0;
    for (const int call : {SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(mprotect),
                           SCMP_SYS(brk), SCMP_SYS(futex), SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres),
                           SCMP_SYS(gettimeofday), SCMP_SYS(time), SCMP_SYS(nanosleep), SCMP_SYS(clock_nanosleep),
                           SCMP_SYS(pause), SCMP_SYS(sched_yield), SCMP_SYS(getrandom), SCMP_SYS(fstat),
                           SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(getpid), SCMP_SYS(gettid),
                           SCMP_SYS(exit), SCMP_SYS(exit_group),
                           // A runtime may ask for (or set) the stack its signal handlers run on.
                           SCMP_SYS(sigaltstack)}) {
        rules[n++] = plain(call);
    }
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO, HOST_CHANNEL_FD}) {
        rules[n++] = when(SCMP_SYS(write), SCMP_A0_32(SCMP_CMP_EQ, static_cast<uint32_t>(fd)));
    }
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        rules[n++] = when(SCMP_SYS(writev), SCMP_A0_32(SCMP_CMP_EQ, static_cast<uint32_t>(fd)));
    }
    rules[n++] = when(SCMP_SYS(tgkill), SCMP_A0_32(SCMP_CMP_EQ, static_cast<uint32_t>(self)));
    return n;
}

}  // namespace

bool lock_down_process(const HostLimitsSetting& limits) {
    struct sigaction plain_action {};
    plain_action.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) {
        if (s != SIGKILL && s != SIGSTOP) sigaction(s, &plain_action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    // The lab starts the host as the leader of a session of its own; one
    // started some other way makes its own.
    if (getsid(0) != getpid() && setsid() < 0) return false;
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
    if (getppid() != limits.parent) return false;  // the lab is already gone
    if (prctl(PR_SET_DUMPABLE, 0) != 0) return false;

    const int64_t used = address_space_bytes();
    if (used < 0) return false;
    const rlim_t cpu = static_cast<rlim_t>(limits.cpu_seconds);
    const rlim_t space = static_cast<rlim_t>(used + limits.memory_bytes);
    if (!set_limit(RLIMIT_CORE, 0, 0) || !set_limit(RLIMIT_FSIZE, 0, 0) ||
        !set_limit(RLIMIT_NOFILE, MOST_OPEN_FILES, MOST_OPEN_FILES) || !set_limit(RLIMIT_CPU, cpu, cpu + 1) ||
        !set_limit(RLIMIT_AS, space, space)) {
        return false;
    }
    // No capabilities, whoever started the lab: a host run by root could
    // otherwise read the lab's memory and environment through /proc
    // despite its being non-dumpable, and files whatever their modes.
    prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    for (int cap = 0; cap <= CAP_LAST_CAP; ++cap) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct no_capabilities[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, no_capabilities) != 0) return false;
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
}

bool catch_refused_calls() {
    stack_t stack{};
    stack.ss_sp = handler_stack;
    stack.ss_size = sizeof handler_stack;
    if (sigaltstack(&stack, nullptr) != 0) return false;
    struct sigaction action {};
    action.sa_sigaction = on_refused_call;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    return sigaction(SIGSYS, &action, nullptr) == 0;
}

bool allow_loading_calls() {
    Rule rules[MAX_RULES];
    size_t n = common_rules(rules);
    // The loader reads the plug-in and its libraries: opens for reading
    // only, nothing created, truncated or appended to.
    constexpr uint32_t WRITING = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | __O_TMPFILE;
    rules[n++] = when(SCMP_SYS(openat), SCMP_A2_32(SCMP_CMP_MASKED_EQ, WRITING, 0));
    rules[n++] = when(SCMP_SYS(open), SCMP_A1_32(SCMP_CMP_MASKED_EQ, WRITING, 0));
    for (const int call : {SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(close), SCMP_SYS(lseek),
                           SCMP_SYS(newfstatat), SCMP_SYS(statx), SCMP_SYS(access), SCMP_SYS(faccessat),
                           SCMP_SYS(faccessat2), SCMP_SYS(readlink), SCMP_SYS(getcwd), SCMP_SYS(uname),
                           SCMP_SYS(getuid), SCMP_SYS(geteuid), SCMP_SYS(getgid), SCMP_SYS(getegid),
                           SCMP_SYS(sched_getaffinity),
                           // The calling filter is loaded under this one;
                           // a filter only ever takes calls away.
                           SCMP_SYS(seccomp)}) {
        rules[n++] = plain(call);
    }
    // getrlimit, as a library's start-up code may ask: limits read, not set.
    rules[n++] = when(SCMP_SYS(prlimit64), SCMP_A2_64(SCMP_CMP_EQ, 0));
    return load_filter(rules, n);
}

bool allow_calling_calls() {
    Rule rules[MAX_RULES];
    size_t n = common_rules(rules);
    rules[n++] = when(SCMP_SYS(read), SCMP_A0_32(SCMP_CMP_EQ, HOST_CHANNEL_FD));
    // fstat(fd) is newfstatat(fd, "", AT_EMPTY_PATH): about an open file, not a path.
    rules[n++] = when(SCMP_SYS(newfstatat), SCMP_A3_32(SCMP_CMP_EQ, AT_EMPTY_PATH));
    if (!load_filter(rules, n)) return false;
    still_loading = 0;
    return true;
}
