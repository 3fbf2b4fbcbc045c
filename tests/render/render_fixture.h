// A world, a frame and the made-up font loaded as game_font, in a fresh
// temporary directory; and checks of what the frame shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "flow/program_state.h"
#include "platform/headless.h"
#include "render/font.h"
#include "render/raster.h"
#include "render/text.h"
#include "shell/globals.h"
#include "support/synthetic_font.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_world();
        HeadlessReset();
        ASSERT_TRUE(write_synthetic_font("font_1.dat"));
        font_ = std::make_unique<BitmapFont>("font_1.dat");
        ASSERT_EQ(font_->error_flag, 0);
        game_font = font_.get();
        frame_.assign(FRAME_BYTES, 0);
    }
    void TearDown() override {
        game_font = nullptr;
        quit_requested = 0;
        reset_world();
    }

    uint8_t* frame() { return frame_.data(); }
    uint16_t pixel(int x, int y) const {
        return static_cast<uint16_t>(frame_[y * FRAME_PITCH + 2 * x] | (frame_[y * FRAME_PITCH + 2 * x + 1] << 8));
    }
    void set_pixel(int x, int y, uint16_t colour) {
        frame_[y * FRAME_PITCH + 2 * x] = static_cast<uint8_t>(colour);
        frame_[y * FRAME_PITCH + 2 * x + 1] = static_cast<uint8_t>(colour >> 8);
    }
    // Pixels of the frame that are not black.
    int lit_pixels() const {
        int n = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) n += pixel(x, y) != 0;
        return n;
    }
    int pixels_of(uint16_t colour) const {
        int n = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) n += pixel(x, y) == colour;
        return n;
    }

    // Glyph rows first_row..last_row of the text, the first of them at row y:
    // every pixel the font inks is colour, every other one background.
    ::testing::AssertionResult shows_text(int x, int y, const std::string& text, uint16_t colour,
                                          uint16_t background = 0, int first_row = 0, int last_row = 15) const {
        for (size_t i = 0; i < text.size(); ++i) {
            const int code = static_cast<uint8_t>(text[i]);
            for (int r = first_row; r <= last_row; ++r) {
                const uint8_t bits = synthetic_glyph_row(code, r);
                for (int k = 0; k < 8; ++k) {
                    const int px = x + 8 * static_cast<int>(i) + k;
                    const int py = y + r - first_row;
                    const uint16_t want = ((bits >> (7 - k)) & 1) != 0 ? colour : background;
                    if (pixel(px, py) != want) {
                        return ::testing::AssertionFailure()
                               << "character " << i << " (code " << code << ") glyph row " << r << ": pixel ("
                               << px << ", " << py << ") is 0x" << std::hex << pixel(px, py) << ", expected 0x" << want;
                    }
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The ink pixels of glyph rows first_row..last_row of a text.
    static int ink(const std::string& text, int first_row = 0, int last_row = 15) {
        int n = 0;
        for (unsigned char c : text)
            for (int r = first_row; r <= last_row; ++r) n += __builtin_popcount(synthetic_glyph_row(c, r));
        return n;
    }

    TempDir dir_;
    std::unique_ptr<BitmapFont> font_;
    std::vector<uint8_t> frame_;
};
