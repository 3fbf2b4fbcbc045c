// The help text store: one text buffer holding every line one after the
// other, and the start of every line, so the help page can draw any line by
// its index.
#pragma once

#include <cstdint>

struct TextStore {
    char file_name[300] = {};
    char* text = nullptr;      // file_size + 100 bytes
    char* text_end = nullptr;  // the NUL after the text appended so far
    int32_t file_size = 0;
    int32_t line_count = 0;
    int32_t scroll_offset = 0;  // pixels, 16 per line
    char** lines = nullptr;     // lines[i] .. lines[i+1] is line i

    TextStore() = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;
    // Moving lets the whole world be reset in one assignment; the store that
    // is replaced gives its buffers back.
    TextStore& operator=(TextStore&& other) noexcept;
    ~TextStore();
};
