// arena-lab-host: runs one bot plug-in for the lab, and nothing else. The
// lab starts it with the channel on fd 3 and the plug-in's path; it locks
// itself down, loads the plug-in under a first filter of system calls,
// tightens the filter, says whether the plug-in loaded, and then answers
// the lab's calls until the lab closes the channel or kills it.
//
//   arena-lab-host --parent PID --memory-mib N --cpu-seconds N PLUGIN
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/lab/channel.h"
#include "tools/lab/host/guarded_call.h"
#include "tools/lab/host/lockdown.h"

namespace {

constexpr int EXIT_BAD_START = 120;

bool parse_number(const char* text, int64_t low, int64_t high, int64_t& value) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

bool send_message(const void* message, size_t size) {
    return write(HOST_CHANNEL_FD, message, size) == static_cast<ssize_t>(size);
}

[[noreturn]] void fail_to_load(const char* why, const char* more) {
    LoadFailedMessage message{};
    message.kind = HostMessageKind::LoadFailed;
    std::snprintf(message.reason, sizeof message.reason, "%s%s", why, more != nullptr ? more : "");
    send_message(&message, sizeof message);
    _exit(0);
}

// Answers the lab's messages until it closes the channel.
[[noreturn]] void serve(BotMoveFunction move, BotSeedFunction seed) {
    static union {
        SetupMessage setup;
        CallBatchMessage calls;
        uint8_t bytes[CHANNEL_MESSAGE_MAX];
    } in;
    ReplyMessage reply{};
    for (;;) {
        const ssize_t got = read(HOST_CHANNEL_FD, &in, sizeof in);
        if (got <= 0) _exit(0);
        LabMessageKind kind{};
        std::memcpy(&kind, in.bytes, sizeof kind);
        if (kind == LabMessageKind::Setup && got == static_cast<ssize_t>(sizeof(SetupMessage))) {
            set_guarded_walls(in.setup.walls, in.setup.last_wall);
            if (in.setup.give_seed != 0 && seed != nullptr) seed(in.setup.seed);
        } else if (kind == LabMessageKind::Calls && got >= static_cast<ssize_t>(call_batch_bytes(0)) &&
                   in.calls.count <= CHANNEL_BATCH_CAPACITY &&
                   got == static_cast<ssize_t>(call_batch_bytes(in.calls.count))) {
            for (uint32_t i = 0; i < in.calls.count; ++i) {
                call_guarded(move, in.calls.entries[i], in.calls.first_call + i, reply);
                if (!send_message(&reply, sizeof reply)) _exit(0);
            }
        } else {
            _exit(EXIT_BAD_START);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    HostLimitsSetting limits;
    const char* plugin = nullptr;
    for (int i = 1; i < argc; ++i) {
        int64_t n = 0;
        const bool has_value = i + 1 < argc;
        if (std::strcmp(argv[i], "--parent") == 0 && has_value && parse_number(argv[i + 1], 1, INT32_MAX, n)) {
            limits.parent = static_cast<pid_t>(n);
        } else if (std::strcmp(argv[i], "--memory-mib") == 0 && has_value && parse_number(argv[i + 1], 1, 1 << 20, n)) {
            limits.memory_bytes = n << 20;
        } else if (std::strcmp(argv[i], "--cpu-seconds") == 0 && has_value &&
                   parse_number(argv[i + 1], 1, 1 << 30, n)) {
            limits.cpu_seconds = n;
        } else if (argv[i][0] != '-' && plugin == nullptr) {
            plugin = argv[i];
            continue;
        } else {
            std::fprintf(stderr, "arena-lab-host: started by the lab only\n");
            return EXIT_BAD_START;
        }
        ++i;
    }
    if (plugin == nullptr || limits.parent == 0 || limits.memory_bytes == 0 || limits.cpu_seconds == 0) {
        std::fprintf(stderr, "arena-lab-host: started by the lab only\n");
        return EXIT_BAD_START;
    }
    if (!lock_down_process(limits) || !prepare_guarded_area() || !catch_refused_calls()) return EXIT_BAD_START;
    if (!allow_loading_calls()) return EXIT_BAD_START;

    // From here on the plug-in's code may run: its constructors run inside
    // dlopen.
    void* library = dlopen(plugin, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) fail_to_load("cannot load it: ", dlerror());
    void* move = dlsym(library, "bot_move");
    if (move == nullptr) fail_to_load("it does not export bot_move", nullptr);
    void* seed = dlsym(library, "bot_seed");
    if (!allow_calling_calls()) return EXIT_BAD_START;

    LoadedMessage loaded{};
    loaded.kind = HostMessageKind::Loaded;
    loaded.seeded = seed != nullptr ? 1 : 0;
    if (!send_message(&loaded, sizeof loaded)) return 0;
    serve(reinterpret_cast<BotMoveFunction>(move), reinterpret_cast<BotSeedFunction>(seed));
}
