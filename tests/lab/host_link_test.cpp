// The lab's side of the plug-in host against hosts that misbehave where a
// plug-in's own code cannot reach today (the filter keeps it from threads,
// timers and signals): the lab still sees a host that spins between calls,
// stops, talks nonsense or leaves a process behind, from its own clocks and
// the host's end, and ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "tools/lab/host_link.h"

namespace {

// Whether a process of the group is still running; one that has ended
// but waits for its parent (or for the system's first process) to reap it
// does not count.
bool group_running(pid_t group) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid pgrp ...
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        pid_t pgrp = 0;
        rest >> state >> parent >> pgrp;
        if (pgrp == group && state != 'Z' && state != 'X') return true;
    }
    return false;
}

// A process killed with SIGKILL ends a moment later, not at kill() itself:
// the group counts as gone once no member is left running within a second.
bool group_ends(pid_t group) {
    for (int wait = 0; wait < 100; ++wait) {
        if (!group_running(group)) return true;
        usleep(10000);
    }
    return false;
}

TEST(HostLink, AMisbehavingHostIsSeenFromTheLabsSide) {
    TempDir dir;
    const struct {
        const char* mode;
        HostEnd end;
        const char* detail;
        bool calls_at_all;
    } cases[] = {
        {"silent-load", HostEnd::LoadFailed, "hung in its start-up code", false},
        {"exit-in-load", HostEnd::LoadFailed, "exited in its start-up code (code 7)", false},
        {"spin-between", HostEnd::Hung, "used processor time between calls", true},
        {"stop-self", HostEnd::Hung, "", true},
        {"garbage", HostEnd::BrokeRules, "sent the lab something other than an answer", true},
        {"out-of-turn", HostEnd::BrokeRules, "answered a call out of turn", true},
        {"fork-and-stay", HostEnd::None, "", true},
    };
    HostLimits limits;
    limits.call_limit_ms = 20;
    limits.stuck_limit_ms = 300;
    // Long enough for a start-up on a busy machine: only the silent host
    // waits it out.
    limits.load_limit_ms = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::ofstream(dir.path() + "/" + c.mode) << "";
        HostLink link;
        ASSERT_TRUE(host_start(link, FAKE_HOST, dir.path() + "/" + c.mode, limits)) << link.detail;
        const pid_t pid = link.pid;
        if (c.calls_at_all) {
            ASSERT_EQ(link.end, HostEnd::None) << link.detail;
            uint8_t memory[BOT_MEMORY_SIZE] = {};
            int32_t command = 0;
            // A spinning host shows within a few ticks of calls, a few more on
            // a busy machine.
            for (int tick = 0; tick < 1000 && link.end == HostEnd::None; ++tick) {
                link.tick = tick;
                if (host_check(link)) host_call(link, 100, 100, 0, 10, command, memory);
                if (c.end == HostEnd::Hung && tick > 0) usleep(2000);
            }
        }
        EXPECT_EQ(link.end, c.end) << host_end_text(link);
        EXPECT_EQ(link.detail, c.detail);
        host_stop(link);
        // The host and anything it started are gone.
        EXPECT_TRUE(group_ends(pid));
    }
}

}  // namespace
