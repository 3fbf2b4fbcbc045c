// The game's font and its readable source. The font file is 256 glyphs of
// 8 x 16 pixels in Windows-1251 order, 16 row bytes each, bit 7 the leftmost
// pixel: 4,096 bytes and nothing else. Its source is a text with one block
// per glyph, a header line and 16 rows:
//
//   0xC0 А
//   ........
//   ...##...
//   (14 more rows of eight '#' (ink) or '.' (none))
//
// The header gives the code in hexadecimal and the character that code
// stands for in Windows-1251, or a name in angle brackets for a code without
// a visible character (<space>, <control>, ...), exactly as glyph_label
// gives it. Lines starting with '/' and empty lines may stand between
// blocks. Every code appears exactly once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/text_codec.h"

constexpr size_t FONT_GLYPHS = 256;
constexpr size_t FONT_ROWS = 16;
constexpr size_t FONT_BYTES = FONT_GLYPHS * FONT_ROWS;

// Builds the 4,096-byte font from its source; refuses with the place of the
// first problem (a malformed header or row, a code given twice, a character
// that does not match its code, a missing glyph).
bool font_from_source(std::string_view source, std::vector<uint8_t>& font, TextFinding& error);

// Writes the source of a 4,096-byte font; every line of preamble (which may
// be empty) goes first as a comment.
std::string font_source(const std::vector<uint8_t>& font, std::string_view preamble);

// What a font file holds for the game: its glyphs, and the codes whose
// character the file had no glyph for (left blank).
struct ImportedFont {
    std::vector<uint8_t> glyphs;
    std::vector<int> missing;
};

// Reads a font file for the game: a PC Screen Font (PSF version 1 or 2) of
// 8 x 16 glyphs with a Unicode table, from which each Windows-1251 code gets
// the glyph of its character; or a 4,096-byte game font as it is. Controls,
// the one code without a character and blanks stay empty and are not
// counted as missing. Refuses anything else with a reason.
bool import_font(std::string_view file, ImportedFont& font, std::string& error);

// The header name of a code: its character as UTF-8, or a name in angle
// brackets when the code has no visible character.
std::string glyph_label(uint8_t code);
