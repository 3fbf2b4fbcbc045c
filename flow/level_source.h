// A level named at start (arena --level FILE) may be a packed level file or
// its readable source, UTF-8 with line feeds, as level authors write it for
// the data tool. A source is packed here, in memory, into the bytes of the
// file the data tool would have written.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the bytes are a source: a packed file never holds a raw line feed
// (its line ends are scrambled), a source of more than one line always does.
bool looks_like_level_source(const uint8_t* bytes, size_t size);

// Packs a source: Windows-1251, CR LF line ends, every byte XOR 0x0F; a
// byte-order mark at the start is dropped. out needs room for 2 * size
// bytes. False, with the line (from 1) and what is wrong there, for a text
// the game cannot hold: malformed UTF-8, a character Windows-1251 lacks, a
// NUL, a carriage return without a line feed.
bool pack_level_source(const uint8_t* text, size_t size, uint8_t* out, size_t capacity, size_t* packed_size,
                       int32_t* bad_line, char* fault, size_t fault_capacity);
