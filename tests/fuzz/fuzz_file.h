// The fuzz input as a file the game's readers can open: one unnamed file in
// memory, rewritten for every input and opened through its /proc path.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/line_reader.h"

class FuzzFile {
public:
    FuzzFile() {
        fd_ = memfd_create("fuzz-input", MFD_CLOEXEC);
        if (fd_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    // Stores the text scrambled, as the game's files are.
    void write_scrambled(const uint8_t* data, size_t size) {
        std::string bytes(reinterpret_cast<const char*>(data), size);
        for (char& c : bytes) c = static_cast<char>(c ^ SCRAMBLE_KEY);
        if (ftruncate(fd_, 0) != 0) std::abort();
        if (pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
    }
    const char* path() const { return path_.c_str(); }

private:
    int fd_ = -1;
    std::string path_;
};

// Stops the run with a message when a property does not hold.
#define FUZZ_CHECK(condition)                                                   \
    do {                                                                        \
        if (!(condition)) {                                                     \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                       \
        }                                                                       \
    } while (0)
