// The help text store: one text buffer holding every line one after the
// other, and the start of every line, so the help page can draw any line by
// its index. The record is part of the world; filling it from a file is the
// game flow's (flow/text_store.h).
#pragma once

#include <cstdint>

#include "platform/data_path.h"

// The largest text file the store takes, and the number of line starts it
// keeps (a file that size never has more lines).
constexpr int32_t TEXT_STORE_MAX_FILE_SIZE = 64000;
constexpr int32_t TEXT_STORE_MAX_LINES = 64000;
// Room the text buffer has beyond the file's size: the version line and the
// line feeds that the last line and a failed read may add.
constexpr int32_t TEXT_STORE_SLACK = 100;

struct TextStore {
    // Room for any path the system can open, so that a deep current
    // directory cannot overrun it.
    char file_name[DATA_PATH_CAPACITY] = {};
    char* text = nullptr;      // file_size + 100 bytes
    char* text_end = nullptr;  // the NUL after the text appended so far
    int32_t file_size = 0;
    int32_t line_count = 0;
    int32_t scroll_offset = 0;  // pixels, 16 per line
    char** lines = nullptr;     // lines[i] .. lines[i+1] is line i
    int32_t text_capacity = 0;  // bytes of text, fixed by init_store

    TextStore() = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;
    // Moving lets the whole world be reset in one assignment; the store that
    // is replaced gives its buffers back.
    TextStore& operator=(TextStore&& other) noexcept;
    ~TextStore();

    // Allocates the buffers for file_size: 0, or 1 when they
    // cannot be had. The only allocation of the store.
    int32_t init_store();
    // Appends text as a line of its own without a line feed (the version
    // line). 0, or 1 when the store has no room for it.
    int32_t append_text(const char* line);
    // Appends line followed by a line feed. 0, or 1 when there is no room.
    int32_t append_line(const char* line);
};
