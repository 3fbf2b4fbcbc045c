#include "shell/log.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr const char* LOG_FILE_NAME = "Log.txt";

// Plain system calls: no stream buffers, so a write during play allocates
// nothing.
void write_whole(int fd, const char* text) {
    char line_end = '\n';
    iovec parts[2] = {{const_cast<char*>(text), std::strlen(text)}, {&line_end, 1}};
    size_t left = parts[0].iov_len + 1;
    int first = 0;
    while (left > 0) {
        const ssize_t written = writev(fd, parts + first, 2 - first);
        if (written <= 0) return;
        left -= static_cast<size_t>(written);
        size_t done = static_cast<size_t>(written);
        while (first < 2 && done >= parts[first].iov_len) {
            done -= parts[first].iov_len;
            ++first;
        }
        if (first < 2) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
            parts[first].iov_len -= done;
        }
    }
}

}  // namespace

LogFile::LogFile() {
    const int fd = open(LOG_FILE_NAME, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
    Write("start log");
}

LogFile::~LogFile() { Write("theend"); }

void LogFile::Write(const char* text) {
    if (text == nullptr) return;
    std::lock_guard<std::mutex> lock(write_mutex);
    const int fd = open(LOG_FILE_NAME, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    write_whole(fd, text);
    close(fd);
}
