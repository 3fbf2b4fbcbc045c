// Opening the game's data files: read-only, for sequential reading, and only
// when the path names an ordinary file.
#pragma once

#include <cstddef>
#include <cstdint>

// Opens path for reading and stores its size in bytes. Returns the file
// descriptor, or -1 when the file cannot be opened or is not an ordinary
// file (a directory or a pipe would block or fail in the middle of a read).
int open_data_file(const char* path, uint64_t& size);

// Reads up to count bytes at the current position, retrying interrupted and
// partial reads. Returns how many bytes arrived: fewer than count only at the
// end of the file or on an error.
size_t read_data(int fd, uint8_t* into, size_t count);

// Closes fd when it is open and marks it closed (-1).
void close_data_file(int& fd);
