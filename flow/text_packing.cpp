/*
 * Turns a UTF-8 source into the game's packed form and tells sources from packed files. Packing
 * maps each code point to Windows-1251, scrambles every byte with SCRAMBLE_KEY, writes each line
 * ending as CR LF, and stops at the first fault, recording it in PackProblem.
 */
#include "flow/text_packing.h"

#include <cstring>

#include "flow/line_reader.h"
#include "render/cp1251.h"

bool looks_like_text_source(const uint8_t* bytes, size_t size, const char* name) {
    const bool line_feeds = std::memchr(bytes, '\n', size) != nullptr;
    const bool scrambled_line_feeds = std::memchr(bytes, '\n' ^ SCRAMBLE_KEY, size) != nullptr;
    // Bytes holding only one kind of line feed are judged by it: a plain one with no scrambled one
    // means a source.
    if (line_feeds != scrambled_line_feeds) return line_feeds;
    const size_t length = std::strlen(name);
    return !(length >= 4 && std::strcmp(name + length - 4, ".dat") == 0);
}

bool pack_game_text(const uint8_t* text, size_t size, uint8_t* out, size_t capacity, size_t* packed_size,
                    bool limit_lines, PackProblem& problem) {
    *packed_size = 0;
    problem = PackProblem{};
    size_t line = 1;
    size_t column = 1;  // of the character about to be read
    const auto refuse = [&](int32_t fault) {
        problem.fault = fault;
        problem.line = line;
        problem.column = column;
        return false;
    };
    const auto line_too_long = [&](size_t limit) {
        problem.line_length = column - 1;
        problem.line_limit = limit;
        // The reported column becomes the first character past the limit, so a 300-character line
        // is reported at column 249.
        column = limit + 1;
        return refuse(PACK_LINE_TOO_LONG);
    };
    // Each source byte yields at most two packed bytes (a bare line feed becomes CR LF), so this
    // bound keeps put inside out.
    if (capacity < packed_capacity(size)) return refuse(PACK_NO_ROOM);
    const char* chars = reinterpret_cast<const char*>(text);
    size_t pos = size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    size_t used = 0;
    const auto put = [&](uint8_t byte) { out[used++] = static_cast<uint8_t>(byte ^ SCRAMBLE_KEY); };
    while (pos < size) {
        const int32_t code = utf8_next(chars, size, &pos);
        if (code < 0) return refuse(PACK_MALFORMED_UTF8);
        if (code == '\r' || code == '\n') {
            if (code == '\r') {
                if (pos >= size || text[pos] != '\n') return refuse(PACK_LONE_CR);
                ++pos;
            }
            // column - 1 is the line's character count; the line ending itself is not counted.
            if (limit_lines && column - 1 > READER_MAX_LINE) return line_too_long(READER_MAX_LINE);
            put('\r');
            put('\n');
            ++line;
            column = 1;
            continue;
        }
        if (code == 0) return refuse(PACK_NUL);
        const int byte = cp1251_from_unicode(static_cast<uint32_t>(code));
        if (byte < 0) {
            problem.code_point = static_cast<uint32_t>(code);
            return refuse(PACK_NO_CODE_PAGE_FORM);
        }
        put(static_cast<uint8_t>(byte));
        ++column;
    }
    // The last line, ended by the end of the data, may hold one character more.
    if (limit_lines && column - 1 > READER_MAX_LAST_LINE) return line_too_long(READER_MAX_LAST_LINE);
    *packed_size = used;
    return true;
}
