/*
 * Keeps the help text in two heap buffers. init_store sizes the text buffer from file_size plus
 * slack and allocates the line-start table; each append copies a line after the last and records
 * its end as the next line's start. Appending needs a successful init_store first, since both
 * appends return 1 while text is null.
 */
#include "sim/text_store.h"

#include <cstring>
#include <new>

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
    // The moved-from store keeps no pointers, so its destructor frees nothing twice.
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

int32_t TextStore::init_store() {
    if (file_size < 0 || file_size > TEXT_STORE_MAX_FILE_SIZE) return 1;
    delete[] text;
    delete[] lines;
    // At most 64000 + 100 bytes, so this never overflows.
    const int32_t capacity = file_size + TEXT_STORE_SLACK;
    text = new (std::nothrow) char[static_cast<size_t>(capacity)];
    lines = new (std::nothrow) char*[TEXT_STORE_MAX_LINES];
    if (text == nullptr || lines == nullptr) {
        delete[] text;
        delete[] lines;
        text = nullptr;
        lines = nullptr;
        text_end = nullptr;
        text_capacity = 0;
        line_count = 0;
        return 1;
    }
    text_capacity = capacity;
    text[0] = '\0';
    line_count = 0;
    lines[0] = text;
    text_end = text;
    return 0;
}

int32_t TextStore::append_text(const char* line) {
    const size_t length = std::strlen(line);
    // A line start for the new line and room for the text and its NUL.
    if (text == nullptr || line_count + 1 >= TEXT_STORE_MAX_LINES) return 1;
    // After the copy, text_end sits on the NUL, which the next append overwrites.
    if (length + 1 > static_cast<size_t>(text + text_capacity - text_end)) return 1;
    line_count += 1;
    std::memcpy(text_end, line, length + 1);
    text_end += length;
    // line_count grows first, so this slot holds the new line's end, the next line's start.
    lines[line_count] = text_end;
    return 0;
}

int32_t TextStore::append_line(const char* line) {
    // The line feed needs one byte more than append_text checks for.
    if (text != nullptr && std::strlen(line) + 2 > static_cast<size_t>(text + text_capacity - text_end)) {
        return 1;
    }
    if (append_text(line) != 0) return 1;
    text_end[0] = '\n';
    text_end[1] = '\0';
    text_end += 1;
    // The line start moves past the feed, so the feed belongs to this line: "ab" into an empty
    // store gives "ab\n" and lines[1] = text + 3.
    lines[line_count] = text_end;
    return 0;
}
