// Services every back end shares on a POSIX system: the current directory,
// the game's data files and its log. Plain system calls, no stream buffers,
// so that nothing here allocates during play.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace {

// A handle carries the descriptor plus one, so that descriptor 0 is not
// taken for "no file".
FileHandle handle_of(int fd) {
    return reinterpret_cast<FileHandle>(static_cast<intptr_t>(fd) + 1);
}

int descriptor_of(FileHandle file) { return static_cast<int>(reinterpret_cast<intptr_t>(file) - 1); }

bool write_line(int fd, const char* text) {
    char line_end = '\n';
    iovec parts[2] = {{const_cast<char*>(text), std::strlen(text)}, {&line_end, 1}};
    size_t left = parts[0].iov_len + 1;
    int first = 0;
    while (left > 0) {
        const ssize_t written = writev(fd, parts + first, 2 - first);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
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
    return true;
}

}  // namespace

size_t PlatformCurrentDirectory(char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return 0;
    if (getcwd(out, capacity) == nullptr) {
        out[0] = '\0';
        return 0;
    }
    return std::strlen(out);
}

FileHandle PlatformOpenDataFile(const char* path, uint64_t* size) {
    if (size != nullptr) *size = 0;
    if (path == nullptr || path[0] == '\0' || size == nullptr) return nullptr;
    // Not blocking on open, so that a pipe put in a file's place is refused
    // here rather than hanging the game.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    *size = static_cast<uint64_t>(info.st_size);
    return handle_of(fd);
}

size_t PlatformReadFile(FileHandle file, uint8_t* into, size_t count) {
    if (file == nullptr) return 0;
    const int fd = descriptor_of(file);
    size_t done = 0;
    while (done < count) {
        const ssize_t got = read(fd, into + done, count - done);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return done;
}

void PlatformCloseFile(FileHandle file) {
    if (file != nullptr) close(descriptor_of(file));
}

bool PlatformEmptyFile(const char* path) {
    if (path == nullptr) return false;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool PlatformAppendLine(const char* path, const char* text) {
    if (path == nullptr || text == nullptr) return false;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool whole = write_line(fd, text);
    close(fd);
    return whole;
}
