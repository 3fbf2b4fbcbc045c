// Data files live in the current directory.
#pragma once

#include <cstddef>

// Room for any path the system can open.
constexpr size_t DATA_PATH_CAPACITY = 4096;

// Writes the current directory, '/', and the file name into out. Returns
// false when the directory cannot be read or the path does not fit; callers
// then treat the file as missing.
bool data_file_path(const char* file_name, char* out, size_t capacity);
