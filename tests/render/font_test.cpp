/*
 * Tests BitmapFont, which loads a font file of 16 bytes per glyph, one byte per row with the
 * leftmost pixel in bit 7, and draws glyphs, single glyph rows and strings into a 16-bit pixel
 * buffer with a given pitch. A failed load sets error_flag and shows one message box, which the
 * headless platform counts after HeadlessReset in each SetUp. Every buffer starts as PAPER, so the
 * count of INK pixels shows exactly what a call drew.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "render/font.h"
#include "render/raster.h"
#include "support/synthetic_font.h"
#include "support/temp_dir.h"

namespace {

constexpr uint16_t INK = 0xFFFF;
constexpr uint16_t PAPER = 0x0841;  // pre-set, so that non-ink pixels show they were left alone

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { HeadlessReset(); }
    void clear(uint16_t colour = PAPER) { pixels.assign(SCREEN_WIDTH * SCREEN_HEIGHT, colour); }
    uint16_t at(int x, int y) const { return pixels[y * SCREEN_WIDTH + x]; }
    int count(uint16_t colour) const {
        int n = 0;
        for (uint16_t p : pixels) n += p == colour;
        return n;
    }
    TempDir dir;
    std::vector<uint16_t> pixels = std::vector<uint16_t>(SCREEN_WIDTH * SCREEN_HEIGHT, PAPER);
};

TEST_F(FontTest, MissingFileShowsTheFullPathAndSetsTheErrorFlag) {
    BitmapFont font("font_1.dat");
    EXPECT_EQ(font.error_flag, 1);
    EXPECT_STREQ(font.file_name, "font_1.dat");
    ASSERT_EQ(HeadlessMessageBoxCount(), 1);
    // The expected text joins dir's path and the bare name, the same place where the other tests
    // write font_1.dat by its bare name.
    EXPECT_EQ(std::string(HeadlessLastMessageBoxText()), dir.path() + PATH_SEPARATOR + "font_1.dat");
    EXPECT_STREQ(HeadlessLastMessageBoxCaption(), "font file not found");
}

TEST_F(FontTest, SomethingThatOpensButCannotBeReadCountsAsMissing) {
    // A directory by that name is found but gives no bytes; it must be reported once, as a missing
    // file, with error_flag 1.
    std::filesystem::create_directory("font_1.dat");
    BitmapFont font("font_1.dat");
    EXPECT_EQ(font.error_flag, 1);
    EXPECT_EQ(HeadlessMessageBoxCount(), 1);
}

TEST_F(FontTest, LoadsTheFirst4096BytesOnly) {
    ASSERT_TRUE(write_synthetic_font("font_1.dat", 500));
    BitmapFont font("font_1.dat");
    EXPECT_EQ(font.error_flag, 0);
    EXPECT_EQ(HeadlessMessageBoxCount(), 0);
    for (int code : {0, 65, 192, 255}) {
        for (int row = 0; row < 16; ++row) EXPECT_EQ(font.glyphs[code * 16 + row], synthetic_glyph_row(code, row));
    }
    // Whatever the file holds past FONT_FILE_BYTES, the table from there to GLYPH_TABLE_BYTES must
    // stay zero; ASSERT stops at the first bad index.
    for (int i = FONT_FILE_BYTES; i < GLYPH_TABLE_BYTES; ++i) ASSERT_EQ(font.glyphs[i], 0) << i;
}

TEST_F(FontTest, GlyphsAShortFileLacksAreBlank) {
    // 100 bytes of 0xFF fill glyphs 0 to 5 and four rows of glyph 6; every later glyph reads as
    // zero rows and draws nothing.
    std::ofstream("font_1.dat", std::ios::binary) << std::string(100, '\xFF');
    BitmapFont font("font_1.dat");
    EXPECT_EQ(font.error_flag, 0);
    font.DrawGlyph(0, 0, 'A', INK, pixels.data(), SCREEN_WIDTH);  // bytes 1040..1055: not in the file
    EXPECT_EQ(count(INK), 0);
    font.DrawGlyph(0, 0, '\x01', INK, pixels.data(), SCREEN_WIDTH);  // bytes 16..31: all ink
    EXPECT_EQ(count(INK), 8 * 16);
}

TEST(UnpackGlyphRow, LeftmostFlagIsBit7) {
    uint8_t flags[8];
    // Flag k takes bit 7 - k: 0x81 sets flags 0 and 7, and 0x40, bit 6, sets flag 1.
    UnpackGlyphRow(0x81, flags);
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + 8), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 1}));
    UnpackGlyphRow(0x40, flags);
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + 8), (std::vector<uint8_t>{0, 1, 0, 0, 0, 0, 0, 0}));
}

class LoadedFontTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        ASSERT_TRUE(write_synthetic_font("font_1.dat"));
        font = std::make_unique<BitmapFont>("font_1.dat");
        ASSERT_EQ(font->error_flag, 0);
    }
    // Pixels (x..x+7, y) against a row byte: ink where a bit is set, paper elsewhere.
    ::testing::AssertionResult row_shows(int x, int y, uint8_t bits) const {
        for (int k = 0; k < 8; ++k) {
            // Bit 7 - k drives pixel x + k, the order UnpackGlyphRow uses; the first pixel that
            // differs is named in the failure.
            const uint16_t want = (bits >> (7 - k)) & 1 ? INK : PAPER;
            if (at(x + k, y) != want) return ::testing::AssertionFailure() << "pixel " << x + k << "," << y;
        }
        return ::testing::AssertionSuccess();
    }
    std::unique_ptr<BitmapFont> font;
};

TEST_F(LoadedFontTest, RowByte0x81InksOnlyTheOuterPixels) {
    // The test rests on row 0 of glyph 0x81 being 0x81, so only columns 100 and 107 of row 50 may
    // take ink.
    ASSERT_EQ(synthetic_glyph_row(0x81, 0), 0x81);
    font->DrawGlyphRow(100, 50, 0, '\x81', INK, pixels.data(), SCREEN_WIDTH);
    EXPECT_EQ(count(INK), 2);
    EXPECT_EQ(at(100, 50), INK);
    EXPECT_EQ(at(107, 50), INK);
}

TEST_F(LoadedFontTest, UpperHalfCodeC0DrawsGlyph192FromFileBytes3072To3087) {
    std::ifstream in("font_1.dat", std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // '\xC0' is negative where char is signed; it must be taken as unsigned to reach glyph 192,
    // whose rows start at 192 * 16 = 3072. The expected rows come from the file itself, not from
    // the helper.
    font->DrawGlyph(200, 300, '\xC0', INK, pixels.data(), SCREEN_WIDTH);
    int ink = 0;
    for (int j = 0; j < 16; ++j) {
        const uint8_t bits = static_cast<uint8_t>(file[3072 + j]);
        EXPECT_TRUE(row_shows(200, 300 + j, bits)) << "row " << j;
        // Summing the set bits and comparing with the count over the whole screen shows that
        // nothing was inked outside the glyph.
        ink += __builtin_popcount(bits);
    }
    EXPECT_EQ(count(INK), ink);
}

TEST_F(LoadedFontTest, StringsAdvanceEightPixelsPerCharacter) {
    font->DrawString(10, 20, "", INK, pixels.data(), SCREEN_WIDTH);
    EXPECT_EQ(count(PAPER), SCREEN_WIDTH * SCREEN_HEIGHT);

    // Character i starts at 10 + 8 * i, so the three glyphs sit at x 10, 18 and 26, each 16 rows
    // tall from y 20.
    font->DrawString(10, 20, "A\xE9z", INK, pixels.data(), SCREEN_WIDTH);
    int ink = 0;
    for (int i = 0; i < 3; ++i) {
        const int code = static_cast<uint8_t>("A\xE9z"[i]);
        for (int j = 0; j < 16; ++j) {
            EXPECT_TRUE(row_shows(10 + 8 * i, 20 + j, synthetic_glyph_row(code, j)));
            ink += __builtin_popcount(synthetic_glyph_row(code, j));
        }
    }
    EXPECT_EQ(count(INK), ink);
}

TEST_F(LoadedFontTest, StringRowDrawsOneGlyphRowOfEveryCharacter) {
    font->DrawStringRow(0, 7, 9, "Hi!", INK, pixels.data(), SCREEN_WIDTH);
    int ink = 0;
    for (int i = 0; i < 3; ++i) {
        const uint8_t bits = synthetic_glyph_row(static_cast<uint8_t>("Hi!"[i]), 9);
        EXPECT_TRUE(row_shows(8 * i, 7, bits));
        ink += __builtin_popcount(bits);
    }
    EXPECT_EQ(count(INK), ink);
    // Rows outside the glyph draw nothing.
    clear();
    // Rows 16 and -1 lie outside a glyph's rows 0..15; at code * 16 + row they would index into a
    // neighbouring glyph's bytes.
    font->DrawStringRow(0, 7, 16, "Hi!", INK, pixels.data(), SCREEN_WIDTH);
    font->DrawStringRow(0, 7, -1, "Hi!", INK, pixels.data(), SCREEN_WIDTH);
    EXPECT_EQ(count(INK), 0);
}

// A text running off the screen is cut at the edge: nothing wraps into the
// next row and nothing is written outside the frame.
TEST_F(LoadedFontTest, TextIsCutAtTheScreenEdges) {
    const std::string text(20, '\xFF');  // glyph 255: ink in every row
    // From x 600 the fifth glyph starts at 632 and is the last that fits, and only its top ten
    // rows fit above the bottom edge; pixel 0,471 and the bottom row left of 600 show that nothing
    // wrapped onto the next line.
    font->DrawString(600, 470, text.c_str(), INK, pixels.data(), SCREEN_WIDTH);
    for (int y = 470; y < 480; ++y) EXPECT_TRUE(row_shows(632, y, synthetic_glyph_row(255, y - 470)));
    EXPECT_EQ(at(0, 471), PAPER);
    for (int x = 0; x < 600; ++x) ASSERT_EQ(at(x, 479), PAPER);

    clear();
    // At -4,-3 only columns 4..7 and rows 3..15 of the glyph land on screen, at x 0..3 and y
    // 0..12; the last pixel of row 0 shows the cut part did not wrap to the end of a row.
    font->DrawString(-4, -3, "\xFF", INK, pixels.data(), SCREEN_WIDTH);
    for (int y = 0; y < 13; ++y) {
        const uint8_t bits = synthetic_glyph_row(255, y + 3);
        for (int k = 4; k < 8; ++k) EXPECT_EQ(at(k - 4, y), (bits >> (7 - k)) & 1 ? INK : PAPER);
    }
    EXPECT_EQ(at(SCREEN_WIDTH - 1, 0), PAPER);
}

}  // namespace
