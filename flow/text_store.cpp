#include "flow/text_store.h"

#include <cstring>

#include "flow/line_reader.h"
#include "platform/platform.h"

int32_t check_text_file(TextStore& store, const char* path) {
    uint64_t size = 0;
    FileHandle file = PlatformOpenDataFile(path, &size);
    if (file == nullptr) return TEXT_FILE_MISSING;
    PlatformCloseFile(file);
    store.file_size = static_cast<int32_t>(static_cast<uint32_t>(size));
    if ((size >> 32) != 0 || size == 0) return TEXT_FILE_EMPTY_OR_HUGE;
    if (size > TEXT_STORE_MAX_FILE_SIZE) return TEXT_FILE_TOO_LARGE;
    const size_t length = std::strlen(path);
    if (length >= sizeof store.file_name) return TEXT_FILE_MISSING;  // cannot be opened either
    std::memcpy(store.file_name, path, length + 1);
    return TEXT_FILE_OK;
}

int32_t load_text_file(TextStore& store) {
    LineReader reader;
    if (open_reader(reader, store.file_name) != 0) return 1;
    // A file that grew since it was checked fills the buffer and stops
    // there instead of running past it.
    for (;;) {
        const int32_t code = read_line(reader);
        if (store.append_line(reader.line) != 0 || code != LINE_OK) break;
    }
    close_reader(reader);
    store.scroll_offset = 0;
    return 0;
}
