#include "flow/line_reader.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr uint8_t CR = 0x0D;
constexpr uint8_t LF = 0x0A;

// Reads count bytes into the window at offset and unscrambles them. Bytes a
// failed or cut-short read could not deliver become NUL, which every caller
// treats as a malformed line: a file that cannot be read to its end is never
// taken for a shorter, well-formed one.
void fill(LineReader& r, int32_t offset, uint32_t count) {
    uint8_t* into = r.window + offset;
    size_t got = 0;
    if (r.memory != nullptr) {
        std::memcpy(into, r.memory + r.memory_pos, count);
        r.memory_pos += count;
        got = count;
    } else {
        got = PlatformReadFile(r.file, into, count);
    }
    for (size_t i = 0; i < got; ++i) into[i] ^= SCRAMBLE_KEY;
    std::memset(into + got, 0, count - got);
}

// Called when the next line starts beyond the first 250 bytes: the unread
// bytes move to the front and the freed tail is filled from the file.
void refill(LineReader& r) {
    const int32_t shift = r.read_pos;
    std::memmove(r.window, r.window + shift, static_cast<size_t>(READER_WINDOW_SIZE - shift));
    const uint32_t freed = static_cast<uint32_t>(shift);
    if (r.bytes_left > freed) {
        fill(r, READER_WINDOW_SIZE - shift, freed);
        r.bytes_left -= freed;
    } else if (r.bytes_left > 0) {
        fill(r, READER_WINDOW_SIZE - shift, r.bytes_left);
        r.window_end = READER_WINDOW_SIZE - shift + static_cast<int32_t>(r.bytes_left);
        r.bytes_left = 0;
    } else {
        r.window_end -= shift;
    }
    r.read_pos = 0;
}

void take_line(LineReader& r, int32_t length) {
    std::memcpy(r.line, r.window + r.read_pos, static_cast<size_t>(length));
    r.line[length] = '\0';
}

int32_t scan_line(LineReader& r) {
    for (int32_t j = 0; j < READER_SCAN_LIMIT; ++j) {
        if (r.read_pos + j >= r.window_end) {
            take_line(r, j);
            r.scan_state = 8;
            if (j > 0) r.lines_ended += 1;
            return LINE_LAST;
        }
        const uint8_t byte = r.window[r.read_pos + j];
        if (r.scan_state == 0) {
            if (byte == CR) {
                r.scan_state = 1;
            } else if (byte == LF) {
                r.scan_state = 4;
                return LINE_BARE_LF;
            } else if (byte == 0) {
                r.scan_state = 6;
                return LINE_NUL;
            }
            continue;
        }
        // A CR came before this byte.
        if (byte != LF) return LINE_LONE_CR;
        take_line(r, j - 1);
        r.read_pos += j + 1;
        r.lines_ended += 1;
        return LINE_OK;
    }
    return r.scan_state == 1 ? LINE_TOO_LONG_CR : LINE_TOO_LONG;
}

void reset(LineReader& r) {
    PlatformCloseFile(r.file);
    r.file = nullptr;
    r.memory = nullptr;
    r.memory_pos = 0;
    r.window_end = 0;
    r.read_pos = 0;
    r.file_size = 0;
    r.bytes_left = 0;
    r.line[0] = '\0';
    r.line_number = 0;
    r.lines_ended = 0;
    r.last_code = LINE_OK;
}

void fill_first_window(LineReader& r, uint32_t size) {
    r.scan_state = 0;
    r.file_size = size;
    const uint32_t first = r.file_size >= READER_WINDOW_SIZE ? READER_WINDOW_SIZE : r.file_size;
    fill(r, 0, first);
    r.window_end = static_cast<int32_t>(first);
    r.bytes_left = r.file_size - first;
}

}  // namespace

int32_t open_reader(LineReader& reader, const char* path) {
    reset(reader);
    uint64_t size = 0;
    reader.file = PlatformOpenDataFile(path, &size);
    if (reader.file == nullptr) {
        reader.scan_state = 8;  // nothing to read: every read_line reports the end
        return 1;
    }
    // The reader never needs more than 32 bits of size; a larger file is
    // read up to that much.
    fill_first_window(reader, size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size));
    return 0;
}

void open_reader_in_memory(LineReader& reader, const uint8_t* bytes, uint32_t size) {
    reset(reader);
    reader.memory = bytes;
    fill_first_window(reader, bytes != nullptr ? size : 0);
}

int32_t read_line(LineReader& reader) {
    LineReader& r = reader;
    r.line[0] = '\0';
    if (r.scan_state == 8) {
        r.line_number = r.lines_ended + 1;
        r.last_code = LINE_PAST_END;
        return LINE_PAST_END;
    }
    r.scan_state = 0;
    r.line_number = r.lines_ended + 1;
    if (r.read_pos > READER_SCAN_LIMIT) refill(r);
    r.last_code = scan_line(r);
    return r.last_code;
}

int32_t next_line(LineReader& reader) {
    for (;;) {
        const int32_t code = read_line(reader);
        if (code != LINE_OK && code != LINE_LAST) return 1;
        if (reader.line[0] != '/') return 0;
    }
}

void close_reader(LineReader& reader) {
    PlatformCloseFile(reader.file);
    reader.file = nullptr;
    reader.memory = nullptr;
}
