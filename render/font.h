// The 8 x 16 one-bit bitmap font in which every text on screen is drawn:
// 256 glyphs of 16 row bytes, glyph b for byte b, bit 7 the leftmost pixel.
// Ink pixels take the colour; the others are left as they are.
#pragma once

#include <cstdint>

constexpr int32_t GLYPH_WIDTH = 8;
constexpr int32_t GLYPH_HEIGHT = 16;
constexpr int32_t FONT_FILE_BYTES = 256 * GLYPH_HEIGHT;
constexpr int32_t GLYPH_TABLE_BYTES = 5000;

// Expands one glyph row byte into 8 flags of 0 or 1, flag 0 from bit 7.
constexpr void UnpackGlyphRow(uint8_t byte, uint8_t flags[8]) {
    for (int k = 0; k < 8; ++k) flags[k] = static_cast<uint8_t>((byte >> (7 - k)) & 1);
}

// Positions are the top-left pixel of the first character; pitch is in
// pixels. Glyph pixels that fall off the 640 x 480 screen are not drawn, so
// a text that runs too far is cut at the edge instead of spilling into the
// next row or past the frame.
struct BitmapFont {
    uint8_t* glyphs = nullptr;  // GLYPH_TABLE_BYTES; the first 4,096 are the file
    char file_name[200] = {};
    int32_t error_flag = 0;     // 1 when the file could not be read

    // Loads the named file from the current directory. A file that cannot be
    // opened shows a message box with the full path and "font file not
    // found", and sets error_flag; the caller then ends the program. A short
    // file leaves the glyphs it does not supply blank; a longer one gives
    // only its first 4,096 bytes.
    explicit BitmapFont(const char* name);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Glyph rows 0..15 at buffer rows y..y + 15, columns x..x + 7.
    void DrawGlyph(int32_t x, int32_t y, char character, uint16_t colour, uint16_t* buffer,
                   int32_t pitch) const;
    // Only the given glyph row (0..15; others draw nothing), at buffer row y.
    void DrawGlyphRow(int32_t x, int32_t y, int32_t row, char character, uint16_t colour,
                      uint16_t* buffer, int32_t pitch) const;
    // Every character of the NUL-terminated text, the i-th at x + 8 i.
    void DrawString(int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t* buffer,
                    int32_t pitch) const;
    // One glyph row of every character, at row y: pixel-exact scrolling.
    void DrawStringRow(int32_t x, int32_t y, int32_t row, const char* text, uint16_t colour,
                       uint16_t* buffer, int32_t pitch) const;

private:
    void draw_row(int64_t x, int64_t y, int32_t row, char character, uint16_t colour,
                  uint16_t* buffer, int32_t pitch) const;
    void draw_glyph(int64_t x, int64_t y, char character, uint16_t colour, uint16_t* buffer,
                    int32_t pitch) const;
};
