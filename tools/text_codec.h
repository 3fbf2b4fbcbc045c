// Conversion between the readable sources of the game's text files (UTF-8,
// LF or CR LF line ends) and the files the game reads (Windows-1251, CR LF,
// every byte XOR 0x0F).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A place in a text, counted from 1, columns in characters.
struct TextFinding {
    size_t line = 0;
    size_t column = 0;
    std::string message;
};

// Packs UTF-8 text into a game file. Refuses, with the place of the first
// problem, what the game cannot read back: a character Windows-1251 lacks,
// malformed UTF-8, a NUL, a CR without LF, a line longer than the reader
// takes. A byte-order mark at the start is dropped.
bool pack_text(std::string_view utf8, std::string& packed, TextFinding& error);

// Unpacks a game file into UTF-8 with LF line ends. Refuses bytes that no
// scrambled text holds: one that unscrambles to a control character other
// than a tab, a line end or NUL, or to 0x98, which has no character. Line
// ends the game would stop at (a bare LF, a lone CR) and NUL bytes are kept
// as they are and listed in warnings.
bool unpack_text(std::string_view packed, std::string& utf8, TextFinding& error,
                 std::vector<TextFinding>& warnings);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, uint32_t code);

// Windows-1251 bytes as UTF-8, for showing a game text; a byte without a
// character becomes U+FFFD.
std::string utf8_from_cp1251(std::string_view bytes);
