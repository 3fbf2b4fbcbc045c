// The reference tool draws what the game draws: its frames of the English
// help page and of a new game's first page equal the golden pictures that
// the end-to-end test holds the real program's screen to; the menu's dots
// follow the clock it is given; it refuses what it cannot show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/image/png.h"

namespace {

constexpr size_t FRAME_FILE_BYTES = 640 * 480 * 2;

// Runs the tool with these words; its exit code.
int run_tool(const std::string& words) {
    const std::string command = std::string(REFERENCE_FRAMES) + " " + words + " 2>tool.err";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint16_t> pixels_of_file(const std::string& path) {
    const std::vector<uint8_t> bytes = file_bytes(path);
    std::vector<uint16_t> pixels(bytes.size() / 2);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return pixels;
}

::testing::AssertionResult equals_golden(const std::string& frame_file, const std::string& golden) {
    RgbImage image;
    if (!read_png(std::string(ARENA_GOLDEN_DIR) + "/" + golden + ".png", image)) {
        return ::testing::AssertionFailure() << "cannot read the golden " << golden;
    }
    const std::vector<uint16_t> expected = pixels_from_rgb(image);
    const std::vector<uint16_t> actual = pixels_of_file(frame_file);
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << frame_file << " holds " << actual.size() << " pixels";
    }
    size_t differ = 0;
    size_t first = 0;
    for (size_t i = actual.size(); i-- > 0;) {
        if (actual[i] != expected[i]) ++differ, first = i;
    }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ from " << golden << ", the first at ("
                                         << first % 640 << ", " << first / 640 << ")";
}

class ReferenceFrames : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(ReferenceFrames, DrawTheGamesOwnScreens) {
    const struct {
        const char* words;
        const char* golden;
    } cases[] = {
        {"--lang en help help.565", "en_help"},
        {"--lang en level 0 level0.565", "en_level0_page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        ASSERT_EQ(run_tool(c.words), 0);
        const std::string out = std::string(c.words).substr(std::string(c.words).rfind(' ') + 1);
        EXPECT_EQ(file_bytes(out).size(), FRAME_FILE_BYTES);
        EXPECT_TRUE(equals_golden(out, c.golden));
    }
}

// The dots come from the clock at the window's creation: the same clock
// draws the same menu, another clock another one.
TEST_F(ReferenceFrames, MenuDotsFollowTheClock) {
    ASSERT_EQ(run_tool("menu 1234 a.565"), 0);
    ASSERT_EQ(run_tool("menu 1234 b.565"), 0);
    ASSERT_EQ(run_tool("menu 1235 c.565"), 0);
    EXPECT_EQ(file_bytes("a.565").size(), FRAME_FILE_BYTES);
    EXPECT_EQ(file_bytes("a.565"), file_bytes("b.565"));
    EXPECT_NE(file_bytes("a.565"), file_bytes("c.565"));
}

TEST_F(ReferenceFrames, RefusesWhatItCannotShow) {
    for (const char* words : {"level 11 x.565", "level nofile.txt x.565", "menu x.565", "--lang de help x.565",
                              "help", "--data /nonexistent help x.565", "--mouse x level 1 x.565",
                              "--ticks -1 level 1 x.565"}) {
        SCOPED_TRACE(words);
        EXPECT_NE(run_tool(words), 0);
        EXPECT_TRUE(file_bytes("x.565").empty());
    }
}

}  // namespace
