// The game's text files (levels, help) are written as readable sources,
// UTF-8 with line feeds, and read by the game packed: Windows-1251, CR LF,
// every byte XOR 0x0F. Packing is done here alone, for the data tool and
// for a level source the game is given at start.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest line the game's reader takes: ended by CR LF, and as the last
// line of a file, ended by the end of the data.
constexpr size_t READER_MAX_LINE = 248;
constexpr size_t READER_MAX_LAST_LINE = 249;

enum PackFault : int32_t {
    PACK_MALFORMED_UTF8 = 1,
    PACK_NUL,
    PACK_LONE_CR,             // a carriage return without a line feed
    PACK_NO_CODE_PAGE_FORM,   // a character Windows-1251 lacks
    PACK_LINE_TOO_LONG,
    PACK_NO_ROOM,             // out was given less than packed_capacity
};

// Where packing stopped and why.
struct PackProblem {
    int32_t fault = 0;        // a PackFault
    size_t line = 0;          // from 1
    size_t column = 0;        // in characters, from 1
    uint32_t code_point = 0;  // for PACK_NO_CODE_PAGE_FORM
    size_t line_length = 0;   // for PACK_LINE_TOO_LONG: the line's characters
    size_t line_limit = 0;    // and what the reader takes
};

// Whether the bytes of the file name are a source rather than packed: a
// source's lines end with line feeds, a packed file's with scrambled ones;
// where the bytes hold both or neither, a name ending in ".dat" is packed.
bool looks_like_text_source(const uint8_t* bytes, size_t size, const char* name);

// Room enough for the packed form of a source of size bytes.
constexpr size_t packed_capacity(size_t source_size) { return 2 * source_size; }

// Packs a source into out (packed_capacity(size) bytes); a byte-order mark
// at the start is dropped. False, with the place and the fault, for a text
// the game cannot read back: malformed UTF-8, a NUL, a carriage return
// without a line feed, a character Windows-1251 lacks, and, when
// limit_lines, a line longer than the reader takes.
bool pack_game_text(const uint8_t* text, size_t size, uint8_t* out, size_t capacity, size_t* packed_size,
                    bool limit_lines, PackProblem& problem);
