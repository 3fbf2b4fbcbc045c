// Whole screens compared with reference images in tests/render/golden. When
// a frame differs, the actual frame and a difference image are written as
// PNG files (the failure message says where). To accept a deliberate change,
// run the tests once with ARENA_UPDATE_GOLDENS=1: the references are then
// rewritten from the frames drawn, never otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "flow/buttons.h"
#include "flow/compose_frame.h"
#include "flow/level_loader.h"
#include "flow/message_handlers.h"
#include "flow/text_store.h"
#include "render/cp1251.h"
#include "render/frame.h"
#include "render/language.h"
#include "render_fixture.h"
#include "support/help_text.h"
#include "tools/image/png.h"

namespace {

bool updating_goldens() {
    const char* v = std::getenv("ARENA_UPDATE_GOLDENS");
    return v != nullptr && std::strcmp(v, "1") == 0;
}

// Differing pixels in magenta over the expected frame, dimmed.
RgbImage difference_image(const RgbImage& expected, const std::vector<bool>& differs) {
    RgbImage diff = expected;
    for (size_t i = 0; i < differs.size(); ++i) {
        for (int c = 0; c < 3; ++c) diff.rgb[3 * i + c] = static_cast<uint8_t>(expected.rgb[3 * i + c] / 4);
        if (differs[i]) {
            diff.rgb[3 * i] = 255;
            diff.rgb[3 * i + 1] = 0;
            diff.rgb[3 * i + 2] = 255;
        }
    }
    return diff;
}

::testing::AssertionResult matches_golden(const std::string& name, const uint8_t* frame) {
    const std::string golden = std::string(ARENA_GOLDEN_DIR) + "/" + name + ".png";
    const RgbImage actual = rgb_from_frame(frame);
    if (updating_goldens()) {
        if (!write_png(golden, actual)) return ::testing::AssertionFailure() << "cannot write " << golden;
        std::printf("rewrote %s\n", golden.c_str());
        return ::testing::AssertionSuccess();
    }

    std::filesystem::create_directories(ARENA_GOLDEN_FAILURE_DIR);
    const std::string actual_path = std::string(ARENA_GOLDEN_FAILURE_DIR) + "/" + name + ".actual.png";
    const std::string diff_path = std::string(ARENA_GOLDEN_FAILURE_DIR) + "/" + name + ".diff.png";
    RgbImage expected;
    if (!read_png(golden, expected) || expected.width != 640 || expected.height != 480) {
        write_png(actual_path, actual);
        return ::testing::AssertionFailure() << "no usable golden " << golden << "; the frame drawn is in "
                                             << actual_path << " (ARENA_UPDATE_GOLDENS=1 creates the golden)";
    }
    const std::vector<uint16_t> want = pixels_from_rgb(expected);
    const std::vector<uint16_t> got = pixels_from_rgb(actual);
    std::vector<bool> differs(want.size());
    int count = 0;
    int first = -1;
    for (size_t i = 0; i < want.size(); ++i) {
        differs[i] = want[i] != got[i];
        if (differs[i] && count++ == 0) first = static_cast<int>(i);
    }
    if (count == 0) return ::testing::AssertionSuccess();
    write_png(actual_path, actual);
    write_png(diff_path, difference_image(expected, differs));
    std::ostringstream where;
    where << std::hex << "first at (" << std::dec << first % 640 << ", " << first / 640 << "): 0x" << std::hex
          << got[first] << " instead of 0x" << want[first];
    return ::testing::AssertionFailure() << name << ": " << count << " pixels differ from " << golden << ", "
                                         << where.str() << ".\n  Frame drawn: " << actual_path
                                         << "\n  Differences (magenta): " << diff_path;
}

// A small, fixed world in play: a turned view with walls, bots, a shot and
// the hit points.
void build_play_scene() {
    world.GameState = PLAYING;
    world.player_index = 0;
    world.last_actor = 3;
    const struct {
        int32_t x, y, heading, size;
        bool shooting;
        int32_t shot_x, shot_y;
    } actors[] = {
        {250, 260, 30, 14, true, 330, 120},
        {300, 150, 200, 10, true, 262, 252},
        {500, 400, 270, 20, false, 0, 0},
        {60, 60, 45, 8, false, 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        Actor& a = place_actor(i, actors[i].x, actors[i].y, actors[i].heading, 5, actors[i].size, 150);
        const double h = a.heading * world.deg_to_rad;
        a.view_dx = static_cast<int32_t>(std::sin(h) * 62);
        a.view_dy = static_cast<int32_t>(-std::cos(h) * 62);
        a.shot_visible = actors[i].shooting ? 1 : 0;
        a.shot_x = actors[i].shot_x;
        a.shot_y = actors[i].shot_y;
    }
    world.last_wall = 3;
    world.walls[0] = Rect{200, 200, 230, 330};
    world.walls[1] = Rect{350, 100, 600, 110};
    world.walls[2] = Rect{540, 380, 639, 420};  // partly off the screen
    world.walls[3] = Rect{0, 0, 5, 5};           // wholly off the screen
    world.portal = Rect{580, 200, 630, 260};
}

// The menu's field, its buttons disabled under the open quit confirmation,
// YES under the mouse.
void build_menu_scene() {
    world.GameState = MENU;
    set_up_screen_buttons();
    uint32_t state = 12345;
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < 6000; ++i) {
        const uint32_t x = next() % 640;
        const uint32_t y = next() % 480;
        world.menu_grid[y * SCREEN_WIDTH + x] = i % 20 == 0 ? 2 : 1;
    }
    world.confirm_open = 1;
    for (int b = 0; b < 6; ++b) world.buttons[b].disabled = 1;
    world.buttons[6].highlighted = 1;
}

// The help page scrolled into the middle of a line, with a line too long.
void build_help_scene() {
    world.GameState = HELP;
    set_up_screen_buttons();
    world.buttons[2].highlighted = 1;
    std::vector<HelpLine> lines;
    lines.push_back({"Current version - ZORV(ver 0.76) 'problem with JUMP' build Nov 10 2008 00:28:18", false});
    for (int k = 1; k < 30; ++k) {
        std::string line = cp1251("Строка справки номер ").c_str() + std::to_string(k) + ": ";
        line += std::string(static_cast<size_t>(k * 7 % 50), static_cast<char>('A' + k % 26));
        lines.push_back({line});
    }
    lines[12].text = std::string(90, '=');
    fill_help_text(lines, 37);
}

class GoldenTest : public RenderTest {};

TEST_F(GoldenTest, PlayScreen) {
    build_play_scene();
    ComposeFrame(frame(), 0);
    EXPECT_TRUE(matches_golden("play", frame()));
}

TEST_F(GoldenTest, MenuWithTheQuitConfirmation) {
    build_menu_scene();
    ComposeFrame(frame(), 0);
    EXPECT_TRUE(matches_golden("menu_confirm", frame()));
}

TEST_F(GoldenTest, HelpPage) {
    build_help_scene();
    ComposeFrame(frame(), 0);
    EXPECT_TRUE(matches_golden("help", frame()));
}

// The English edition as a player sees it: the shipped font and the
// shipped English data of the run folder, the code's English texts. The
// end-to-end test holds the real program's screens to these same pictures.
class EnglishGoldenTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The font reads its file from the current folder.
        std::filesystem::copy_file(ARENA_RUN_DIR "/font_1.dat", "shipped_font_1.dat");
        shipped_font_ = std::make_unique<BitmapFont>("shipped_font_1.dat");
        ASSERT_EQ(shipped_font_->error_flag, 0);
        game_font = shipped_font_.get();
        game_language = LANGUAGE_ENGLISH;
        set_up_screen_buttons();
    }
    void TearDown() override {
        game_language = LANGUAGE_RUSSIAN;
        RenderTest::TearDown();
    }
    std::unique_ptr<BitmapFont> shipped_font_;
};

// The menu of a game not yet begun, its field of dots left out: the field
// is random in the real program.
TEST_F(EnglishGoldenTest, Menu) {
    world.GameState = MENU;
    ComposeFrame(frame(), 0);
    EXPECT_TRUE(matches_golden("en_menu", frame()));
}

TEST_F(EnglishGoldenTest, MenuWithTheQuitConfirmation) {
    world.GameState = MENU;
    world.confirm_open = 1;
    for (int b = 0; b < 6; ++b) world.buttons[b].disabled = 1;
    ComposeFrame(frame(), 0);
    EXPECT_TRUE(matches_golden("en_menu_confirm", frame()));
}

TEST_F(EnglishGoldenTest, HelpPageAtItsTop) {
    world.GameState = HELP;
    TextStore& help = world.help_text;
    ASSERT_EQ(check_text_file(help, ARENA_RUN_DIR "/en/g_help.dat"), TEXT_FILE_OK);
    ASSERT_EQ(help.init_store(), 0);
    ASSERT_EQ(help.append_text(VERSION_LINE), 0);
    load_text_file(help);
    ComposeFrame(frame(), 0);
    EXPECT_TRUE(matches_golden("en_help", frame()));
}

// The page of a new game and the page after the last level, each with its
// level's shipped text.
TEST_F(EnglishGoldenTest, LevelPages) {
    const struct {
        int32_t level;
        const char* name;
    } cases[] = {{0, "en_level0_page"}, {10, "en_level10_page"}};
    for (const auto& c : cases) {
        const std::string path = std::string(ARENA_RUN_DIR "/en/level") + std::to_string(c.level) + ".dat";
        ASSERT_EQ(load_level_file(path.c_str(), world.actors, world.player_index, world.last_actor, world.last_wall,
                                  world.walls, world.portal, world.level_text, nullptr),
                  0)
            << path;
        world.GameState = LEVEL_DONE;
        world.level = c.level;
        frame_.assign(FRAME_BYTES, 0);
        ComposeFrame(frame(), 0);
        EXPECT_TRUE(matches_golden(c.name, frame()));
    }
}

}  // namespace
