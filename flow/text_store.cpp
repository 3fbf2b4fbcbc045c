#include "flow/text_store.h"

#include <cstring>
#include <new>

#include "flow/line_reader.h"
#include "platform/platform.h"

int32_t TextStore::check_file(const char* path) {
    uint64_t size = 0;
    FileHandle file = PlatformOpenDataFile(path, &size);
    if (file == nullptr) return TEXT_FILE_MISSING;
    PlatformCloseFile(file);
    file_size = static_cast<int32_t>(static_cast<uint32_t>(size));
    if ((size >> 32) != 0 || size == 0) return TEXT_FILE_EMPTY_OR_HUGE;
    if (size > TEXT_STORE_MAX_FILE_SIZE) return TEXT_FILE_TOO_LARGE;
    const size_t length = std::strlen(path);
    if (length >= sizeof file_name) return TEXT_FILE_MISSING;  // cannot be opened either
    std::memcpy(file_name, path, length + 1);
    return TEXT_FILE_OK;
}

int32_t TextStore::init_store() {
    if (file_size < 0 || file_size > TEXT_STORE_MAX_FILE_SIZE) return 1;
    delete[] text;
    delete[] lines;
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
    if (length + 1 > static_cast<size_t>(text + text_capacity - text_end)) return 1;
    line_count += 1;
    std::memcpy(text_end, line, length + 1);
    text_end += length;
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
    lines[line_count] = text_end;
    return 0;
}

int32_t TextStore::load_text_file() {
    LineReader reader;
    if (open_reader(reader, file_name) != 0) return 1;
    // A file that grew since it was checked fills the buffer and stops
    // there instead of running past it.
    for (;;) {
        const int32_t code = read_line(reader);
        if (append_line(reader.line) != 0 || code != LINE_OK) break;
    }
    close_reader(reader);
    scroll_offset = 0;
    return 0;
}
