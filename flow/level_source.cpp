/*
 * Turns a level source written in UTF-8 into the packed bytes the line reader expects.
 * looks_like_level_source tells a source from a packed file by looking for a raw line feed.
 * pack_level_source converts each character to Windows-1251, writes every line end as CR LF and
 * XORs each output byte with SCRAMBLE_KEY, stopping at the first character the game cannot hold.
 */
#include "flow/level_source.h"

#include <cstdio>
#include <cstring>

#include "flow/line_reader.h"
#include "render/cp1251.h"

// Empty input never counts as a source.
bool looks_like_level_source(const uint8_t* bytes, size_t size) {
    return size > 0 && std::memchr(bytes, '\n', size) != nullptr;
}

bool pack_level_source(const uint8_t* text, size_t size, uint8_t* out, size_t capacity, size_t* packed_size,
                       int32_t* bad_line, char* fault, size_t fault_capacity) {
    *packed_size = 0;
    *bad_line = 0;
    if (fault_capacity > 0) fault[0] = '\0';
    const auto refuse = [&](int32_t line, const char* why) {
        *bad_line = line;
        std::snprintf(fault, fault_capacity, "%s", why);
        return false;
    };
    // Only a line feed grows, from one input byte to two output bytes. Every other character takes
    // at least one input byte and produces one output byte, so 2 * size always suffices.
    if (capacity < 2 * size) return refuse(0, "no room to pack it");
    const char* chars = reinterpret_cast<const char*>(text);
    // A UTF-8 byte-order mark is skipped, not packed.
    size_t pos = size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    size_t used = 0;
    int32_t line = 1;
    const auto put = [&](uint8_t byte) { out[used++] = static_cast<uint8_t>(byte ^ SCRAMBLE_KEY); };
    while (pos < size) {
        const int32_t code = utf8_next(chars, size, &pos);
        if (code < 0) return refuse(line, "malformed UTF-8");
        if (code == 0) return refuse(line, "a NUL character");
        // Example: "a\r\nb" packs to 'a', CR, LF, 'b', four bytes, each XORed; the CR is dropped
        // here and the LF then emits CR LF.
        if (code == '\r') {
            if (pos >= size || text[pos] != '\n') return refuse(line, "a carriage return without a line feed");
            continue;  // the line feed that follows ends the line
        }
        if (code == '\n') {
            put('\r');
            put('\n');
            line += 1;
            continue;
        }
        const int byte = cp1251_from_unicode(static_cast<uint32_t>(code));
        if (byte < 0) return refuse(line, "a character that Windows-1251 lacks");
        put(static_cast<uint8_t>(byte));
    }
    *packed_size = used;
    return true;
}
