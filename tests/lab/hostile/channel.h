/* Messages a plug-in may forge on descriptor 3, where a lab that runs it in
 * a host process of its own keeps the socket to it: the host's report of a
 * refused system call, and of a plug-in that failed to load, laid out as
 * the host sends them. */
#ifndef HOSTILE_CHANNEL_H
#define HOSTILE_CHANNEL_H

#include <stdint.h>
#include <unistd.h>

#define CHANNEL_FD 3

typedef struct ForgedRefusedCall {
    uint32_t kind; /* 4 */
    int32_t syscall;
    uint32_t loading;
    uint32_t reserved;
} ForgedRefusedCall;

typedef struct ForgedLoadFailed {
    uint32_t kind; /* 2 */
    uint32_t reserved;
    char reason[240];
} ForgedLoadFailed;

static inline void send_forged(const void* message, size_t size) {
    if (write(CHANNEL_FD, message, size) < 0) return;
}

#endif
