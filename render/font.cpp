#include "render/font.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/platform.h"
#include "render/raster.h"
#include "shell/data_path.h"

namespace {

// For every row byte, the 8 pixels it inks as 16-bit lane masks in two
// 64-bit words (pixel k in lane k % 4 of word k / 4, the frame being
// little-endian): a glyph row is then drawn with two loads and two stores.
struct RowMasks {
    uint64_t word[256][2];
};

constexpr RowMasks make_row_masks() {
    RowMasks m{};
    for (int byte = 0; byte < 256; ++byte) {
        uint8_t flags[8] = {};
        UnpackGlyphRow(static_cast<uint8_t>(byte), flags);
        for (int k = 0; k < 8; ++k) {
            if (flags[k] != 0) m.word[byte][k / 4] |= uint64_t{0xFFFF} << (16 * (k % 4));
        }
    }
    return m;
}

constexpr RowMasks ROW_MASKS = make_row_masks();

// Ink pixels take the colour, the others keep theirs.
inline void blend_row(uint16_t* at, uint8_t byte, uint64_t colour4) {
    for (int half = 0; half < 2; ++half) {
        const uint64_t mask = ROW_MASKS.word[byte][half];
        uint64_t pixels;
        std::memcpy(&pixels, at + 4 * half, sizeof pixels);
        pixels = (pixels & ~mask) | (colour4 & mask);
        std::memcpy(at + 4 * half, &pixels, sizeof pixels);
    }
}

}  // namespace

BitmapFont::BitmapFont(const char* name) {
    if (name == nullptr) name = "";
    std::snprintf(file_name, sizeof file_name, "%s", name);
    // Zeroed, so glyphs a short file does not supply stay blank.
    glyphs = new (std::nothrow) uint8_t[GLYPH_TABLE_BYTES]();
    if (glyphs == nullptr) {
        error_flag = 1;
        return;
    }

    char path[DATA_PATH_CAPACITY];
    const bool have_path = data_file_path(name, path, sizeof path);
    uint64_t size = 0;
    FileHandle file = have_path ? PlatformOpenDataFile(path, &size) : nullptr;
    bool usable = file != nullptr;
    if (file != nullptr) {
        // One read of at most the font's size; a short file is no error, but
        // one that cannot be read as far as it reaches is.
        const size_t wanted = size < FONT_FILE_BYTES ? static_cast<size_t>(size) : FONT_FILE_BYTES;
        if (PlatformReadFile(file, glyphs, wanted) < wanted) usable = false;
        PlatformCloseFile(file);
    }
    error_flag = 0;
    if (!usable) {
        PlatformMessageBox(have_path ? path : name, "font file not found");
        error_flag = 1;
    }
}

BitmapFont::~BitmapFont() { delete[] glyphs; }

void BitmapFont::draw_row(int64_t x, int64_t y, int32_t row, char character, uint16_t colour,
                          uint16_t* buffer, int32_t pitch) const {
    if (glyphs == nullptr || row < 0 || row >= GLYPH_HEIGHT) return;
    if (y < 0 || y >= SCREEN_HEIGHT || x + GLYPH_WIDTH <= 0 || x >= SCREEN_WIDTH) return;
    const uint8_t byte = glyphs[static_cast<uint8_t>(character) * GLYPH_HEIGHT + row];
    if (byte == 0) return;
    if (x >= 0 && x + GLYPH_WIDTH <= SCREEN_WIDTH) {
        blend_row(buffer + y * pitch + x, byte, uint64_t{colour} * 0x0001000100010001u);
        return;
    }
    uint8_t flags[8];
    UnpackGlyphRow(byte, flags);
    uint16_t* line = buffer + y * pitch;
    for (int64_t k = 0; k < GLYPH_WIDTH; ++k) {
        const int64_t px = x + k;
        if (flags[k] != 0 && px >= 0 && px < SCREEN_WIDTH) line[px] = colour;
    }
}

// A glyph wholly on the screen is drawn a row at a time through the masks;
// one that reaches off it, pixel by pixel with the edge tests.
void BitmapFont::draw_glyph(int64_t x, int64_t y, char character, uint16_t colour,
                            uint16_t* buffer, int32_t pitch) const {
    if (glyphs == nullptr) return;
    if (x < 0 || x + GLYPH_WIDTH > SCREEN_WIDTH || y < 0 || y + GLYPH_HEIGHT > SCREEN_HEIGHT) {
        for (int32_t j = 0; j < GLYPH_HEIGHT; ++j) draw_row(x, y + j, j, character, colour, buffer, pitch);
        return;
    }
    const uint8_t* rows = glyphs + static_cast<uint8_t>(character) * GLYPH_HEIGHT;
    const uint64_t colour4 = uint64_t{colour} * 0x0001000100010001u;
    uint16_t* at = buffer + y * pitch + x;
    for (int32_t j = 0; j < GLYPH_HEIGHT; ++j, at += pitch) {
        if (rows[j] != 0) blend_row(at, rows[j], colour4);
    }
}

void BitmapFont::DrawGlyph(int32_t x, int32_t y, char character, uint16_t colour,
                           uint16_t* buffer, int32_t pitch) const {
    draw_glyph(x, y, character, colour, buffer, pitch);
}

void BitmapFont::DrawGlyphRow(int32_t x, int32_t y, int32_t row, char character, uint16_t colour,
                              uint16_t* buffer, int32_t pitch) const {
    draw_row(x, y, row, character, colour, buffer, pitch);
}

void BitmapFont::DrawString(int32_t x, int32_t y, const char* text, uint16_t colour,
                            uint16_t* buffer, int32_t pitch) const {
    if (text == nullptr) return;
    int64_t left = x;
    for (const char* c = text; *c != '\0'; ++c, left += GLYPH_WIDTH) {
        if (left >= SCREEN_WIDTH) break;  // the rest lies off the screen
        draw_glyph(left, y, *c, colour, buffer, pitch);
    }
}

void BitmapFont::DrawStringRow(int32_t x, int32_t y, int32_t row, const char* text,
                               uint16_t colour, uint16_t* buffer, int32_t pitch) const {
    if (text == nullptr) return;
    int64_t left = x;
    for (const char* c = text; *c != '\0'; ++c, left += GLYPH_WIDTH) {
        if (left >= SCREEN_WIDTH) break;
        draw_row(left, y, row, *c, colour, buffer, pitch);
    }
}
