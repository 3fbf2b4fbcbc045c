// The plug-in host's lockdown, applied in steps before any plug-in code
// runs: first the process (signals, session, limits, no new privileges, the
// parent's death), then a filter of system calls for loading the plug-in,
// then a tighter one for calling it.
#pragma once

#include <sys/types.h>

#include <cstdint>

struct HostLimitsSetting {
    pid_t parent = 0;           // the lab's process that started the host
    int64_t memory_bytes = 0;   // address space the plug-in may add to the host's
    int64_t cpu_seconds = 0;    // processor time the host may use in all
};

// Signals back to their defaults, the host alone in its session, limits,
// no core, not dumpable, no new privileges, killed when its parent dies.
// False when any step failed (the host must not go on).
bool lock_down_process(const HostLimitsSetting& limits);

// A refused system call ends the host; the handler first tells the lab
// which call it was. Installed before the first filter.
bool catch_refused_calls();

// While the plug-in loads: its file and the libraries it needs may be
// opened for reading; no processes, signals to others, sockets, writes to
// files, terminals or tracing.
bool allow_loading_calls();

// From the first call on: memory, time, the channel, the plug-in's own
// output, a signal to itself and exit; nothing else.
bool allow_calling_calls();
