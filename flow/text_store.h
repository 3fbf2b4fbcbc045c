// Filling the help text store from a scrambled text file: the file is
// checked first, then read line by line into the store.
#pragma once

#include <cstdint>

#include "sim/text_store.h"

// Results of check_text_file.
constexpr int32_t TEXT_FILE_OK = 0;
constexpr int32_t TEXT_FILE_MISSING = 1;
constexpr int32_t TEXT_FILE_EMPTY_OR_HUGE = 2;  // empty, or 4 GB and more
constexpr int32_t TEXT_FILE_TOO_LARGE = 3;      // above 64000 bytes

// Whether the file at path can be used: TEXT_FILE_OK (and the path and size
// are kept in the store), or the reason it cannot.
int32_t check_text_file(TextStore& store, const char* path);

// Appends every line of the checked file, up to its end or its first
// malformed line (which adds an empty line), and scrolls to the top. 0, or 1
// when the file cannot be opened.
int32_t load_text_file(TextStore& store);
