// A stand-in for arena-lab-host that speaks the channel and then misbehaves
// as a host taken over by its plug-in might: the lab's side must see it
// from its own clocks and ends, not from anything the host says. The mode
// is the name of the file given as the plug-in.
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "tools/lab/channel.h"

namespace {

void send_bytes(const void* bytes, size_t size) { (void)!write(HOST_CHANNEL_FD, bytes, size); }

void loaded() {
    LoadedMessage message{};
    message.kind = HostMessageKind::Loaded;
    send_bytes(&message, sizeof message);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argv[argc - 1];
    const std::string mode = path.substr(path.rfind('/') + 1);
    if (mode == "silent-load") {
        for (;;) pause();
    }
    if (mode == "exit-in-load") return 7;
    if (mode == "fork-and-stay") {
        if (fork() == 0) {
            for (;;) pause();
        }
    }
    loaded();
    static CallBatchMessage batch;
    for (;;) {
        const ssize_t got = read(HOST_CHANNEL_FD, &batch, sizeof batch);
        if (got <= 0) return 0;
        if (batch.kind != LabMessageKind::Calls) continue;
        for (uint32_t i = 0; i < batch.count; ++i) {
            ReplyMessage reply{};
            reply.kind = HostMessageKind::Reply;
            reply.call = batch.first_call + i;
            reply.command = BOT_ADVANCE;
            std::memcpy(reply.memory, batch.entries[i].memory, BOT_MEMORY_SIZE);
            if (mode == "out-of-turn") reply.call += 1;
            if (mode == "garbage") {
                send_bytes("not an answer", 13);
                continue;
            }
            if (mode == "stop-self") raise(SIGSTOP);
            send_bytes(&reply, sizeof reply);
        }
        if (mode == "spin-between") {
            // Busy for a while after every answer, where no call is timed.
            timespec start{};
            timespec now{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
            do {
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            } while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 5000000L);
        }
    }
}
