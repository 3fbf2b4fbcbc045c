/*
 * Wraps POSIX open, fstat and read for the game's data files. A file is opened without blocking
 * and kept only if fstat shows an ordinary file. It is then switched back to blocking reads, with
 * a hint that it will be read sequentially.
 */
#include "flow/data_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int open_data_file(const char* path, uint64_t& size) {
    // Cleared first, so every failed open leaves size at 0.
    size = 0;
    if (path == nullptr || path[0] == '\0') return -1;
    // Not blocking on open, so that a pipe put in a file's place is refused
    // here rather than hanging the game.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    // Clearing O_NONBLOCK gives read_data ordinary blocking reads; if F_GETFL fails the flag stays
    // as it was.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    size = static_cast<uint64_t>(info.st_size);
    return fd;
}

size_t read_data(int fd, uint8_t* into, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = read(fd, into + done, count - done);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // A return of 0 (end of file) or an error other than EINTR ends the loop, and the
            // partial count is returned.
            break;
        }
    }
    return done;
}

void close_data_file(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}
