// The font's readable source and the import of console fonts: the source
// gives back every bit, mistakes are named with their line, and a PSF font
// is picked apart by its Unicode table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/synthetic_font.h"
#include "tools/font_source.h"

namespace {

// Fills each glyph's rows one after another, placing row r of a code at code * FONT_ROWS + r, so
// the test knows every byte.
std::vector<uint8_t> synthetic_font() {
    std::vector<uint8_t> font(FONT_BYTES);
    for (size_t code = 0; code < FONT_GLYPHS; ++code) {
        for (size_t r = 0; r < FONT_ROWS; ++r) {
            font[code * FONT_ROWS + r] = synthetic_glyph_row(static_cast<int>(code), static_cast<int>(r));
        }
    }
    return font;
}

std::string replace_line(std::string text, const std::string& line, const std::string& by) {
    // Matches only a whole line bounded by line feeds on both sides. Only the first match is
    // replaced, and the text comes back unchanged when nothing matches. The matched text may span
    // several lines, as a header with its first row does below.
    const size_t at = text.find("\n" + line + "\n");
    if (at == std::string::npos) return text;
    // at points at the leading line feed, so the replacement starts one past it and both line
    // feeds are kept.
    return text.replace(at + 1, line.size(), by);
}

// The line number (from 1) on which a line of the text stands.
size_t line_of(const std::string& text, const std::string& line) {
    // Counts the line feeds before the leading one of the match. n starts at 2 because that
    // leading line feed ends the previous line and lines count from 1. For "a\nb\n" and "b", at is
    // 1 and the result is 2.
    const size_t at = text.find("\n" + line + "\n");
    size_t n = 2;
    for (size_t i = 0; i < at; ++i) n += text[i] == '\n';
    return n;
}

TEST(FontSource, GivesBackEveryBitAndNamesEveryCharacter) {
    const std::vector<uint8_t> font = synthetic_font();
    const std::string source = font_source(font, "first note\n\nlast note");
    // Each note line gets "/ " and an empty one just "/", so 13 + 2 + 12 characters make the 27
    // compared.
    EXPECT_EQ(source.substr(0, 27), "/ first note\n/\n/ last note\n");
    EXPECT_NE(source.find("\n0x41 A\n"), std::string::npos);
    EXPECT_NE(source.find("\n0xC0 А\n"), std::string::npos);
    EXPECT_NE(source.find("\n0xA8 Ё\n"), std::string::npos);
    EXPECT_NE(source.find("\n0xB9 №\n"), std::string::npos);
    EXPECT_NE(source.find("\n0x20 <space>\n"), std::string::npos);
    EXPECT_NE(source.find("\n0x98 <none>\n"), std::string::npos);
    EXPECT_NE(source.find("\n0x0A <control>\n"), std::string::npos);

    std::vector<uint8_t> back;
    TextFinding error;
    ASSERT_TRUE(font_from_source(source, back, error)) << error.line << ": " << error.message;
    EXPECT_EQ(back, font);

    // CR LF line ends, a byte-order mark and extra comments change nothing.
    std::string crlf = "\xEF\xBB\xBF/ more\n\n";
    // Every LF of the source becomes CR LF, placed after a UTF-8 byte-order mark, an extra note
    // and a blank line.
    for (const char c : source) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(font_from_source(crlf, back, error)) << error.line << ": " << error.message;
    EXPECT_EQ(back, font);
}

TEST(FontSource, RefusesMistakesWithTheirPlace) {
    const std::string good = font_source(synthetic_font(), "");
    // "\n0x41 A\n" is 8 characters, so the first row of glyph 0x41 starts right after it and takes
    // the next 8, one per pixel.
    const std::string row_of_A = good.substr(good.find("\n0x41 A\n") + 8, 8);
    struct Case {
        const char* what;
        std::string source;
        size_t line;
        size_t column;
        std::string message;
    };
    // Each variant changes one spot of the good source, and its case gives the line and column the
    // error must name.
    const std::string wrong_letter = replace_line(good, "0xC0 А", "0xC0 Б");
    const std::string named_letter = replace_line(good, "0x41 A", "0x41 <letter>");
    const std::string bad_code = replace_line(good, "0x41 A", "0xG1 A");
    const std::string no_label = replace_line(good, "0x41 A", "0x41");
    // The header of 0x42 now repeats 0x41, so the error is at the line of 0x42 and names the line
    // of the first 0x41.
    const std::string twice = replace_line(good, "0x42 B", "0x41 A");
    // Dropping the first pixel leaves 7, and the error column 8 lies just past them.
    const std::string short_row = replace_line(good, "0x41 A\n" + row_of_A, "0x41 A\n" + row_of_A.substr(1));
    const std::string odd_pixel = replace_line(good, "0x41 A\n" + row_of_A, "0x41 A\n" + row_of_A.substr(0, 7) + "x");
    // Cut just before the header of 0xFF, keeping the line feed in front of it; the error points
    // at the line where that header stood.
    const std::string no_last = good.substr(0, good.find("\n0xFF я\n") + 1);
    // The source ends with the rows of 0xFF, each 8 pixels and a line feed, so cutting 9 * 3
    // characters removes three rows and leaves 13 of 16.
    const std::string cut_last = good.substr(0, good.size() - 9 * 3);
    // Column 6 falls on the character after "0xC0 ", column 5 just after "0x41", and column 1 on
    // the start of a line.
    const Case cases[] = {
        {"a letter that is not its code's", wrong_letter, line_of(good, "0xC0 А"), 6,
         "the code 0xC0 stands for А in Windows-1251, not Б"},
        {"a name for a visible character", named_letter, line_of(good, "0x41 A"), 6,
         "the code 0x41 stands for A in Windows-1251, not <letter>"},
        {"a code that is not hexadecimal", bad_code, line_of(good, "0x41 A"), 1,
         "expected a glyph header: its code as 0x00..0xFF, a blank and its character"},
        {"a header without its character", no_label, line_of(good, "0x41 A"), 5,
         "the header of 0x41 lacks its character, A"},
        {"a code given twice", twice, line_of(good, "0x42 B"), 1,
         "the glyph 0x41 was already given on line " + std::to_string(line_of(good, "0x41 A"))},
        {"a row of seven pixels", short_row, line_of(good, "0x41 A") + 1, 8,
         "a glyph row has 8 pixels, this one 7"},
        {"a pixel that is neither", odd_pixel, line_of(good, "0x41 A") + 1, 8,
         "a glyph row holds only '#' (ink) and '.' (none)"},
        {"a glyph left out", no_last, line_of(good, "0xFF я"), 1, "the glyph 0xFF (я) is missing"},
        {"a glyph cut short", cut_last, line_of(good, "0xFF я"), 1, "the glyph 0xFF has 13 rows, not 16"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> font;
        TextFinding error;
        EXPECT_FALSE(font_from_source(c.source, font, error)) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what;
        EXPECT_EQ(error.column, c.column) << c.what;
        EXPECT_EQ(error.message, c.message) << c.what;
    }
}

// A PSF font of 8 x 16 glyphs whose glyph g has every row g, with the
// Unicode table given per glyph (code points; a 0 starts a sequence).
std::string psf1(const std::vector<std::vector<uint32_t>>& table, uint8_t mode = 0x02, uint8_t height = 16) {
    // mode and height are parameters so the refused cases can build a font without a Unicode table
    // or with 14-row glyphs.
    std::string f = {'\x36', '\x04', static_cast<char>(mode), static_cast<char>(height)};
    for (int g = 0; g < 256; ++g) f += std::string(height, static_cast<char>(g));
    // Writes a 16-bit value low byte first, the way the PSF 1 table is read here.
    const auto put16 = [&f](uint32_t v) {
        f += static_cast<char>(v & 0xFF);
        f += static_cast<char>(v >> 8);
    };
    for (int g = 0; g < 256; ++g) {
        if (static_cast<size_t>(g) < table.size()) {
            // A 0 is written as 0xFFFE, which starts a sequence. Glyphs past the end of the table
            // get only the 0xFFFF that ends each entry.
            for (const uint32_t cp : table[static_cast<size_t>(g)]) put16(cp == 0 ? 0xFFFE : cp);
        }
        put16(0xFFFF);
    }
    return f;
}

void put32(std::string& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) f += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string psf2(const std::vector<std::vector<uint32_t>>& table, uint32_t flags = 1, uint32_t width = 8) {
    std::string f = "\x72\xB5\x4A\x86";
    // Version 0, header size 32 (the 4 magic bytes plus these 28), flags, 256 glyphs of 16 bytes,
    // 16 rows high, then the width. Flags 1 marks the Unicode table, as the refused case with 0
    // shows.
    for (const uint32_t v : {0u, 32u, flags, 256u, 16u, 16u, width}) put32(f, v);
    for (int g = 0; g < 256; ++g) f += std::string(16, static_cast<char>(g));
    for (int g = 0; g < 256; ++g) {
        if (static_cast<size_t>(g) < table.size()) {
            for (const uint32_t cp : table[static_cast<size_t>(g)]) {
                // The PSF 2 table is UTF-8: 0xFE starts a sequence and 0xFF ends a glyph's entry.
                if (cp == 0) {
                    f += '\xFE';
                } else if (cp < 0x80) {
                    f += static_cast<char>(cp);
                } else {
                    // The two-byte UTF-8 form, which covers every code point in TABLE, since all
                    // are below 0x800.
                    f += static_cast<char>(0xC0 | (cp >> 6));
                    f += static_cast<char>(0x80 | (cp & 0x3F));
                }
            }
        }
        f += '\xFF';
    }
    return f;
}

// Glyph 1 is 'A', glyph 2 both Cyrillic А and Ё; glyph 3 is only a sequence
// (Б with an accent), so Б has no glyph; glyph 4 the no-break space.
const std::vector<std::vector<uint32_t>> TABLE = {
    {}, {0x41}, {0x0410, 0x0401}, {0, 0x0411, 0x0301}, {0x00A0}, {0x0401},
};

TEST(FontImport, PicksEachCodesGlyphByItsCharacter) {
    // Both formats carry the same glyphs and table, so every check must hold for each.
    for (const std::string& file : {psf1(TABLE), psf2(TABLE)}) {
        ImportedFont font;
        std::string error;
        ASSERT_TRUE(import_font(file, font, error)) << error;
        const auto row = [&font](int code, int r) { return font.glyphs[static_cast<size_t>(code) * 16 + r]; };
        EXPECT_EQ(row('A', 0), 1);
        EXPECT_EQ(row('A', 15), 1);
        EXPECT_EQ(row(0xC0, 7), 2);  // А
        // Glyphs 2 and 5 both list Ё, and the import keeps glyph 2, the earlier one.
        EXPECT_EQ(row(0xA8, 7), 2);  // Ё: the first glyph that has it
        EXPECT_EQ(row(0xC1, 7), 0);  // Б only in a sequence: blank
        EXPECT_EQ(row(0xA0, 7), 4);
        EXPECT_EQ(row(0x0A, 7), 0);  // controls stay blank
        // Every character without a glyph is listed; controls, 0x98 and the
        // blanks are not.
        EXPECT_EQ(std::count(font.missing.begin(), font.missing.end(), 0xC1), 1);
        EXPECT_EQ(std::count(font.missing.begin(), font.missing.end(), 'B'), 1);
        for (const int code : {0x0A, 0x20, 0x7F, 0x98, 0xA0, 0x41, 0xC0, 0xA8}) {
            EXPECT_EQ(std::count(font.missing.begin(), font.missing.end(), code), 0) << code;
        }
        // 256 less the 32 control codes below 0x20, 0x7F, 0x98, the blanks 0x20 and 0xA0, and the
        // three codes found (A, А and Ё) leaves 217.
        EXPECT_EQ(font.missing.size(), 256u - 32 - 1 - 1 - 2 - 3);
    }
}

TEST(FontImport, TakesAGameFontAsItIsAndRefusesTheRest) {
    const std::vector<uint8_t> game = synthetic_font();
    ImportedFont font;
    std::string error;
    // Exactly 4,096 bytes is taken as a game font: its bytes become the glyphs unchanged and
    // nothing is missing.
    ASSERT_TRUE(import_font(std::string(game.begin(), game.end()), font, error));
    EXPECT_EQ(font.glyphs, game);
    EXPECT_TRUE(font.missing.empty());

    const std::string v1 = psf1(TABLE);
    const std::string v2 = psf2(TABLE);
    // 3 bytes falls short of the 4-byte PSF 1 header and 1000 bytes short of its 4,096 glyph
    // bytes. Dropping the last 3 or 1 bytes breaks the final table entry.
    const struct {
        const char* what;
        std::string file;
        const char* error;
    } refused[] = {
        {"not a font", "hello", "neither a PSF console font nor a 4,096-byte game font"},
        {"a PSF 1 font 14 rows high", psf1(TABLE, 0x02, 14), "the font's glyphs are 14 rows high, not 16"},
        {"a PSF 1 font without a Unicode table", psf1(TABLE, 0x00), "the font has no Unicode table"},
        {"a PSF 2 font without a Unicode table", psf2(TABLE, 0), "the font has no Unicode table"},
        {"a PSF 2 font 9 pixels wide", psf2(TABLE, 1, 9), "the font's glyphs are 9 pixels wide, not 8"},
        {"a PSF 1 header alone", v1.substr(0, 3), "the PSF header is cut short"},
        {"PSF 1 glyphs cut short", v1.substr(0, 1000), "the font's glyphs are cut short"},
        {"a PSF 1 table cut short", v1.substr(0, v1.size() - 3), "the Unicode table is cut short"},
        {"PSF 2 glyphs cut short", v2.substr(0, 1000), "the font's glyphs are cut short"},
        {"a PSF 2 table cut short", v2.substr(0, v2.size() - 1), "the Unicode table is cut short"},
    };
    for (const auto& r : refused) {
        // font and error are reused across cases, and the message must match in full.
        EXPECT_FALSE(import_font(r.file, font, error)) << r.what;
        EXPECT_EQ(error, r.error) << r.what;
    }
}

}  // namespace
