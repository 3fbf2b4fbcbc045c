/*
 * Move assignment and destruction for TextStore, which owns its text and lines arrays; moving
 * frees the target's arrays and takes over the source's.
 */
#include <cstring>

#include "flow/text_store.h"

TextStore& TextStore::operator=(TextStore&& other) noexcept {
    if (this == &other) return *this;
    delete[] text;
    delete[] lines;
    std::memcpy(file_name, other.file_name, sizeof file_name);
    text = other.text;
    text_end = other.text_end;
    file_size = other.file_size;
    line_count = other.line_count;
    scroll_offset = other.scroll_offset;
    lines = other.lines;
    text_capacity = other.text_capacity;
    // Emptied so that the source's destructor frees nothing the target now owns.
    other.text = nullptr;
    other.text_end = nullptr;
    other.lines = nullptr;
    other.line_count = 0;
    other.text_capacity = 0;
    return *this;
}

TextStore::~TextStore() {
    delete[] text;
    delete[] lines;
}
