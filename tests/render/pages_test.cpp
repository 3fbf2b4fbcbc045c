/*
 * Tests the page drawers by setting `world` state, calling a `Draw*` function with `FRAME_PITCH`
 * and reading the frame back through the `RenderTest` helpers. Most checks pair `shows_text` (text
 * at a position in a colour) with `lit_pixels` equal to the summed `ink` of the expected texts,
 * which proves nothing else was drawn. The level and help pages read their text from
 * `world.level_text` and from `fill_help_text`. The menu tests drive the dot field through
 * `StepMenuGrid` or `StepMenuGridWhenDue`, seeding `std::rand` so the step's random scatter lands
 * away from the cells under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "flow/buttons.h"
#include "flow/menu_field.h"
#include "render/button_look.h"
#include "render/cp1251.h"
#include "render/pages.h"
#include "render_fixture.h"
#include "support/help_text.h"

namespace {

// Colours compared against `pixel()`; the page tests use no others for plain text.
constexpr uint16_t WHITE = 0xFFFF;
constexpr uint16_t YELLOW = 0xFFC0;

// Gives the expected texts a `std::string`, so they can be joined with `+` and compared by
// content.
std::string text(const char* s) { return s; }

// The hint ends in a blank, and that blank is part of what `shows_text` and `ink` check.
const std::string SCROLL_HINT =
    text(cp1251("Используйте кнопки \"вверх\" и \"вниз\" или колёсико мыши для прокрутки "));
// Drawn in place of a help line that is too long (see `LinesOf79BytesOrMoreShowAnErrorNotice`).
const std::string TOO_LONG = "ERROR!! too long string!!";

using PagesTest = RenderTest;

// The whole page is this one line at (301, 100): `lit_pixels` equal to its `ink` leaves room for
// no other pixel.
TEST_F(PagesTest, DestroyedPageShowsOneWhiteLine) {
    DrawDestroyedPage(frame(), FRAME_PITCH);
    const std::string defeat = text(cp1251("Проигрыш!!!!!"));
    EXPECT_TRUE(shows_text(301, 100, defeat, WHITE));
    EXPECT_EQ(lit_pixels(), ink(defeat));
}

// The title is built in `world.line_buffer` from `world.level`, so both the buffer and the drawn
// text at (21, 100) are checked for each level.
TEST_F(PagesTest, LevelDoneTitleNamesTheLevelAndTheEndOfTheGame) {
    const std::string passed = text(cp1251("Выиграш!!!!! вы прошли уровень "));
    const struct {
        int32_t level;
        std::string title;
    } cases[] = {
        {0, text(cp1251("Вы начинаете новую игру"))},
        {3, passed + "3 "},
        {9, passed + "9 "},
        {10, passed + "10 " + text(cp1251(" и завершили игру!!!"))},  // two blanks before the words
    };
    for (const auto& c : cases) {
        // Cleared for each case because `lit_pixels` counts the whole frame, including what the
        // previous case drew.
        std::fill(frame_.begin(), frame_.end(), 0);
        world.level = c.level;
        DrawLevelDonePage(frame(), FRAME_PITCH);
        EXPECT_STREQ(world.line_buffer, c.title.c_str()) << c.level;
        EXPECT_TRUE(shows_text(21, 100, c.title, WHITE)) << c.level;
        EXPECT_EQ(lit_pixels(), ink(c.title)) << c.level;
    }
}

// Level 0 keeps the title fixed, so each test adds `ink(title)` to the ink it expects from the
// level text.
class LevelTextTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        world.level = 0;
        title = text(cp1251("Вы начинаете новую игру"));
    }
    // `ASSERT_LT` leaves room for the terminator copied by `size() + 1`; a failure there returns
    // only from this helper.
    void set_level_text(const std::string& block) {
        ASSERT_LT(block.size(), sizeof world.level_text);
        std::memcpy(world.level_text, block.c_str(), block.size() + 1);
    }
    std::string title;
};

TEST_F(LevelTextTest, ShowsTheFirst13Lines) {
    std::string block;
    for (int i = 0; i < 20; ++i) block += "line " + std::to_string(i) + "\n";
    set_level_text(block);
    DrawLevelDonePage(frame(), FRAME_PITCH);
    int expected_ink = ink(title);
    for (int i = 0; i < 13; ++i) {
        const std::string line = "line " + std::to_string(i);
        EXPECT_TRUE(shows_text(21, 120 + 16 * i, line, WHITE)) << i;
        expected_ink += ink(line);
    }
    EXPECT_EQ(lit_pixels(), expected_ink);  // nothing of lines 13..19
}

// The empty line still takes its 16-pixel row, which puts "third" at 120 + 2 * 16 = 152; the last
// piece has no line feed and draws nothing.
TEST_F(LevelTextTest, EmptyLinesCountAndAnUnendedTailIsNotShown) {
    set_level_text("first\n\nthird\ntail without a line feed");
    DrawLevelDonePage(frame(), FRAME_PITCH);
    EXPECT_TRUE(shows_text(21, 120, "first", WHITE));
    EXPECT_TRUE(shows_text(21, 152, "third", WHITE));
    EXPECT_EQ(lit_pixels(), ink(title) + ink("first") + ink("third"));
}

// A level's line may be longer than the screen (and than line_buffer): it is
// cut to the 77 characters that fit from x = 21, and nothing beyond
// line_buffer is written.
TEST_F(LevelTextTest, LongLinesAreCutToTheScreen) {
    // Lengths just under, at and over the 77 shown characters, and lengths past the size of
    // `line_buffer`.
    for (size_t length : {76u, 77u, 78u, 203u, 248u}) {
        std::fill(frame_.begin(), frame_.end(), 0);
        // A sentinel in the next member: if it changes, the page wrote past `line_buffer`.
        world.cheat_mode = 0x5A5A5A5A;  // the member after line_buffer
        std::string line;
        for (size_t i = 0; i < length; ++i) line += static_cast<char>('a' + i % 26);
        set_level_text(line + "\nnext\n");
        DrawLevelDonePage(frame(), FRAME_PITCH);

        // Whatever the length, the row shows the first 77 characters and "next" still gets the row
        // below.
        const std::string shown = line.substr(0, 77);
        EXPECT_TRUE(shows_text(21, 120, shown, WHITE)) << length;
        EXPECT_TRUE(shows_text(21, 136, "next", WHITE)) << length;
        EXPECT_EQ(lit_pixels(), ink(title) + ink(shown) + ink("next")) << length;
        EXPECT_EQ(world.cheat_mode, 0x5A5A5A5A) << length;
    }
}

// With no terminator anywhere, only the 10 bytes before the one line feed form a line; the `'z'`
// bytes after it have no line feed and are not drawn.
TEST_F(LevelTextTest, ABlockWithoutTerminatorIsReadWithinItsArray) {
    std::memset(world.level_text, 'z', sizeof world.level_text);
    world.level_text[10] = '\n';
    DrawLevelDonePage(frame(), FRAME_PITCH);
    EXPECT_TRUE(shows_text(21, 120, std::string(10, 'z'), WHITE));
    EXPECT_EQ(lit_pixels(), ink(title) + ink(std::string(10, 'z')));
}

// Sets up the screen buttons so `buttons[2]`, the help screen's button, exists, and sets the state
// to `HELP` so it is drawn.
class HelpPageTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        set_up_screen_buttons();
        world.GameState = HELP;
    }
    // These lines keep `HelpLine`'s default, which the tests treat as ending in a line feed; the
    // page draws that feed as a trailing blank.
    static std::vector<HelpLine> numbered(int count) {
        std::vector<HelpLine> lines;
        for (int k = 0; k < count; ++k) lines.push_back({"help line " + std::to_string(k)});
        return lines;
    }
    // The hint and the one button of the help screen.
    void expect_hint_and_button(int ink_elsewhere) {
        // The hint sits at (1, 336), below the 320 text rows.
        EXPECT_TRUE(shows_text(1, 336, SCROLL_HINT, YELLOW));
        const ScreenButton& back = world.buttons[2];
        EXPECT_EQ(pixel(back.area.left + 1, back.area.top + 1), BUTTON_FACE);
        // Counts every lit pixel right of and below the button's top-left corner in rows 320 to
        // 479, so the button's edges, face and caption drop out of the comparison.
        int button_pixels = 0;
        for (int y = 320; y < 480; ++y)
            for (int x = 0; x < 640; ++x) button_pixels += y >= back.area.top && x >= back.area.left && pixel(x, y) != 0;
        EXPECT_EQ(lit_pixels() - button_pixels, ink_elsewhere + ink(SCROLL_HINT));
    }
};

// Five lines do not fill the page, so the scroll value of 100 is not applied and line k sits at y
// = 16 * k.
TEST_F(HelpPageTest, FewerThan20LinesDoNotScroll) {
    fill_help_text(numbered(5), 100);
    DrawHelpPage(frame(), FRAME_PITCH);
    int expected = 0;
    for (int k = 0; k < 5; ++k) {
        const std::string line = "help line " + std::to_string(k) + " ";  // the line feed as a blank
        EXPECT_TRUE(shows_text(0, 16 * k, line, WHITE)) << k;
        expected += ink(line);
    }
    expect_hint_and_button(expected);
}

TEST_F(HelpPageTest, ScrollsByWholePixelsCuttingTheTopAndBottomLines) {
    fill_help_text(numbered(25), 20);  // first line 1, 4 pixels into it
    DrawHelpPage(frame(), FRAME_PITCH);
    const auto line = [](int k) { return "help line " + std::to_string(k) + " "; };
    EXPECT_TRUE(shows_text(0, 0, line(1), WHITE, 0, 4, 15));
    int expected = ink(line(1), 4, 15);
    for (int k = 2; k <= 20; ++k) {
        EXPECT_TRUE(shows_text(0, 12 + 16 * (k - 2), line(k), WHITE)) << k;
        expected += ink(line(k));
    }
    EXPECT_TRUE(shows_text(0, 316, line(21), WHITE, 0, 0, 3));
    expected += ink(line(21), 0, 3);
    expect_hint_and_button(expected);
}

TEST_F(HelpPageTest, AtAWholeLineTheBottomLineIsNotShown) {
    fill_help_text(numbered(25), 32);
    DrawHelpPage(frame(), FRAME_PITCH);
    int expected = 0;
    for (int k = 2; k <= 21; ++k) {
        const std::string line = "help line " + std::to_string(k) + " ";
        EXPECT_TRUE(shows_text(0, 16 * (k - 2), line, WHITE)) << k;
        expected += ink(line);
    }
    expect_hint_and_button(expected);
}

// The length that counts includes the line's line feed, if any: 79 bytes or more give the notice,
// and 78 bytes are drawn whole.
TEST_F(HelpPageTest, LinesOf79BytesOrMoreShowAnErrorNotice) {
    const std::string s77(77, 'q');
    fill_help_text({
        {s77 + "vv", false},  // 79 bytes without a line feed (the version line)
        {s77},                // 78 bytes with its line feed: whole
        {s77 + "w"},          // 79 bytes with its line feed
        {s77 + "w", false},   // 78 bytes without one: whole
        {"", false},          // empty: nothing
        {"last"},
    });
    DrawHelpPage(frame(), FRAME_PITCH);
    EXPECT_TRUE(shows_text(0, 0, TOO_LONG, WHITE));
    EXPECT_TRUE(shows_text(0, 16, s77 + " ", WHITE));
    EXPECT_TRUE(shows_text(0, 32, TOO_LONG, WHITE));
    EXPECT_TRUE(shows_text(0, 48, s77 + "w", WHITE));
    // The empty line keeps row 64 blank, so "last" is the sixth row, at 5 * 16 = 80.
    EXPECT_TRUE(shows_text(0, 80, "last ", WHITE));
    expect_hint_and_button(2 * ink(TOO_LONG) + ink(s77 + " ") + ink(s77 + "w") + ink("last "));
}

// With no help text, the hint and the button are the only pixels drawn.
TEST_F(HelpPageTest, NoTextShowsOnlyTheHintAndButton) {
    DrawHelpPage(frame(), FRAME_PITCH);
    expect_hint_and_button(0);
}

// In `MENU` state the menu screen's buttons are the ones `draw_button` draws.
class ButtonTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        set_up_screen_buttons();
        world.GameState = MENU;
    }
};

TEST_F(ButtonTest, LightTopLeftDarkBottomRightAndTheCaption) {
    const ScreenButton& help = world.buttons[0];  // 100, 100, 200, 120
    EXPECT_EQ(draw_button(help, frame(), FRAME_PITCH), 0);
    // Left and top edges get the light colour, right and bottom the dark one.
    EXPECT_EQ(pixel(100, 110), BUTTON_EDGE_LIGHT);
    EXPECT_EQ(pixel(150, 100), BUTTON_EDGE_LIGHT);
    EXPECT_EQ(pixel(200, 110), BUTTON_EDGE_DARK);
    EXPECT_EQ(pixel(150, 120), BUTTON_EDGE_DARK);
    // Drawn left, right, top, bottom: the top takes both upper corners, the
    // bottom both lower ones.
    EXPECT_EQ(pixel(200, 100), BUTTON_EDGE_LIGHT);
    EXPECT_EQ(pixel(100, 120), BUTTON_EDGE_DARK);
    EXPECT_TRUE(shows_text(102, 102, help.caption, BUTTON_CAPTION, BUTTON_FACE));
    // The inside spans x 101 to 199 and y 101 to 119, which is 99 * 19 pixels, all either face or
    // caption ink.
    EXPECT_EQ(pixels_of(BUTTON_FACE) + ink(help.caption), 99 * 19);
}

// Disabled wins over highlighted. The bottom-right inside pixel shows the face, and the edge stays
// light in every case.
TEST_F(ButtonTest, FaceShowsDisabledThenHighlighted) {
    const struct {
        int32_t disabled, highlighted;
        uint16_t face;
    } cases[] = {{0, 0, BUTTON_FACE}, {0, 1, BUTTON_FACE_HIGHLIGHTED}, {1, 1, BUTTON_FACE_DISABLED}, {1, 0, BUTTON_FACE_DISABLED}};
    for (const auto& c : cases) {
        // A non-zero fill shows that the face covers every inside pixel rather than leaving old
        // bytes.
        std::fill(frame_.begin(), frame_.end(), 0xAB);
        ScreenButton b = world.buttons[1];
        b.disabled = c.disabled;
        b.highlighted = c.highlighted;
        draw_button(b, frame(), FRAME_PITCH);
        EXPECT_EQ(pixel(b.area.right - 1, b.area.bottom - 1), c.face) << c.disabled << c.highlighted;
        EXPECT_EQ(pixel(b.area.left, b.area.top + 1), BUTTON_EDGE_LIGHT);
    }
}

TEST_F(ButtonTest, AButtonOfAnotherScreenIsNotDrawn) {
    // `buttons[2]` belongs to the help screen, so under `MENU` the call returns 1 and draws
    // nothing.
    EXPECT_EQ(draw_button(world.buttons[2], frame(), FRAME_PITCH), 1);  // the help screen's
    EXPECT_EQ(lit_pixels(), 0);
}

// Works on the real `world.menu_grid` in `MENU` state, with the buttons set up so the page can
// draw them.
class MenuPageTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        set_up_screen_buttons();
        world.GameState = MENU;
    }
    uint8_t& cell(int x, int y) { return world.menu_grid[y * SCREEN_WIDTH + x]; }
    // As a frame does it: the step the tick asked for, then the page.
    void step_and_draw() {
        StepMenuGridWhenDue();
        DrawMenuPage(frame(), FRAME_PITCH);
    }
    // Where the scatter of the next step will put its 16 dots.
    static std::vector<std::pair<int, int>> scatter_of_seed(unsigned seed) {
        // Draws the same 16 (x, y) pairs the step's scatter draws, x first, then reseeds so the
        // step gets the same numbers.
        std::srand(seed);
        std::vector<std::pair<int, int>> dots;
        for (int i = 0; i < 16; ++i) {
            const int x = std::rand() % 639;
            const int y = std::rand() % 479;
            dots.push_back({x, y});
        }
        std::srand(seed);
        return dots;
    }
    // A seed whose scatter lands nowhere near the column range [x0, x1].
    static unsigned seed_away_from(int x0, int x1) {
        // Tries seeds from 1 upward until every scatter x is more than 6 columns from [x0, x1],
        // beyond the 4-column reach of the slide rule.
        for (unsigned seed = 1;; ++seed) {
            bool clear = true;
            for (auto [x, y] : scatter_of_seed(seed)) clear = clear && (x < x0 - 6 || x > x1 + 6);
            if (clear) return seed;
        }
    }
};

// Only rows 0 to 405 are drawn. Cells of 1 and 2 get their own colours; other values and lower
// rows stay black.
TEST_F(MenuPageTest, FieldShowsRowsUpTo405) {
    cell(0, 0) = 1;
    cell(639, 405) = 2;
    cell(300, 406) = 1;  // below the shown rows
    cell(10, 479) = 2;
    cell(20, 30) = 7;  // not a dot
    DrawMenuPage(frame(), FRAME_PITCH);
    EXPECT_EQ(pixel(0, 0), 0x000F);
    EXPECT_EQ(pixel(639, 405), 0x01CF);
    EXPECT_EQ(pixel(300, 406), 0);
    EXPECT_EQ(pixel(10, 479), 0);
    EXPECT_EQ(pixel(20, 30), 0);
    // Exactly the two shown dots are lit.
    EXPECT_EQ(pixels_of(0x000F) + pixels_of(0x01CF), 2);
}

TEST_F(MenuPageTest, StepsOnlyWhenTheTickAskedAndClearsTheRequest) {
    cell(300, 200) = 2;
    // Without a pending request the falling dot (value 2) stays where it is.
    step_and_draw();
    EXPECT_EQ(cell(300, 200), 2);

    std::srand(seed_away_from(300, 300));
    world.menu_step_pending = 1;
    // A counter other than 0 skips the slide rule, so only the fall moves the dot, by one row.
    world.menu_anim_counter = 7;
    step_and_draw();
    EXPECT_EQ(world.menu_step_pending, 0);
    EXPECT_EQ(cell(300, 200), 0);
    EXPECT_EQ(cell(300, 201), 2);
    EXPECT_EQ(pixel(300, 201), 0x01CF);
}

// The page only reads the world: a step the tick asked for waits for the
// frame to take it.
TEST_F(MenuPageTest, DrawingTheMenuMovesNothing) {
    cell(600, 300) = 2;
    world.menu_step_pending = 1;
    // Snapshot of the field: the page must leave every cell unchanged as well as the pending flag.
    std::vector<uint8_t> before(std::begin(world.menu_grid), std::end(world.menu_grid));
    DrawMenuPage(frame(), FRAME_PITCH);
    EXPECT_EQ(world.menu_step_pending, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), std::begin(world.menu_grid)));
    EXPECT_EQ(pixel(600, 300), 0x01CF);
}

TEST_F(MenuPageTest, ScatterPutsSixteenDotsXFirst) {
    world.menu_anim_counter = 1;
    const auto dots = scatter_of_seed(4242);
    StepMenuGrid();
    size_t expected = 0;
    for (auto [x, y] : dots) {
        ASSERT_LT(x, 639);
        ASSERT_LT(y, 479);
        // Row 405 is cleared from column 1 onward after the scatter, so dots landing there are not
        // counted.
        if (y == MENU_FIELD_LAST_ROW && x >= 1) continue;  // the floor is cleared after the scatter
        EXPECT_EQ(cell(x, y), 1) << x << "," << y;
        ++expected;
    }
    size_t dots_now = 0;
    for (uint8_t c : world.menu_grid) dots_now += c != 0;
    // Two scatter dots on one cell make fewer lit cells; the lower bound allows one such pair.
    EXPECT_LE(dots_now, expected);  // duplicates land on the same cell
    EXPECT_GE(dots_now, expected - 1);
}

// The first step moves the dot from 404 to 405, where it is still drawn. In the second, clearing
// row 405 removes it before it could fall further.
TEST_F(MenuPageTest, AFallingDotPassesRow405AndLeavesTheField) {
    cell(300, 404) = 2;
    world.menu_anim_counter = 3;
    std::srand(seed_away_from(300, 300));
    world.menu_step_pending = 1;
    step_and_draw();
    EXPECT_EQ(pixel(300, 405), 0x01CF);
    EXPECT_EQ(pixel(300, 404), 0);

    std::fill(frame_.begin(), frame_.end(), 0);
    std::srand(seed_away_from(300, 300));
    world.menu_step_pending = 1;
    step_and_draw();
    EXPECT_EQ(pixel(300, 405), 0);
    EXPECT_EQ(cell(300, 405), 0);
}

// A dot walled in on all four sides starts to fall and takes the dot resting
// on it along; the dot below it takes its place.
TEST_F(MenuPageTest, AWalledInDotFallsAndDragsItsLoad) {
    for (auto [x, y] : {std::pair{300, 200}, {299, 200}, {301, 200}, {300, 199}, {300, 201}}) cell(x, y) = 1;
    world.menu_anim_counter = 1;
    std::srand(seed_away_from(298, 302));
    StepMenuGrid();
    // The center turns to 2, and the 1 above it turns to 2 because it rests on a 2. The fall then
    // swaps each down one row, leaving 1 at 199 and 2 at 200 and 201.
    EXPECT_EQ(cell(300, 199), 1);
    EXPECT_EQ(cell(300, 200), 2);
    EXPECT_EQ(cell(300, 201), 2);
    EXPECT_EQ(cell(299, 200), 1);
    EXPECT_EQ(cell(301, 200), 1);
}

// The top of a column five tall slides two rows down and one aside when the
// ground four columns away on both sides is empty, once in 51 steps.
TEST_F(MenuPageTest, TallColumnsSlideOnlyOnTheSlideStep) {
    // The column fills rows 300 to 304, with columns 296 and 304 empty at row 304. On counter 0
    // the top dot moves to (301, 302), the +1 side being tried first.
    for (int counter : {1, 0}) {
        std::memset(world.menu_grid, 0, sizeof world.menu_grid);
        for (int y = 300; y <= 304; ++y) cell(300, y) = 1;
        world.menu_anim_counter = counter;
        std::srand(seed_away_from(294, 306));
        StepMenuGrid();
        EXPECT_EQ(cell(300, 300), counter == 0 ? 0 : 1) << counter;
        EXPECT_EQ(cell(301, 302), counter == 0 ? 1 : 0) << counter;
        EXPECT_EQ(cell(299, 302), 0) << counter;
        for (int y = 301; y <= 304; ++y) EXPECT_EQ(cell(300, y), 1) << counter;
    }
}

TEST_F(MenuPageTest, ConfirmationIsDrawnOnlyWhileOpen) {
    DrawMenuPage(frame(), FRAME_PITCH);
    // While closed, the box and the YES button leave these pixels black, and the list button's
    // caption is drawn normally.
    EXPECT_EQ(pixel(221, 121), 0);
    EXPECT_EQ(pixel(265, 161), 0);  // YES is not drawn
    EXPECT_TRUE(shows_text(102, 102, world.buttons[0].caption, BUTTON_CAPTION, BUTTON_FACE));

    std::fill(frame_.begin(), frame_.end(), 0);
    world.confirm_open = 1;
    for (int b = 0; b < 6; ++b) world.buttons[b].disabled = 1;
    world.buttons[6].highlighted = 1;
    DrawMenuPage(frame(), FRAME_PITCH);
    // The box fills (220, 120) to (480, 270) inclusive, and column 481 stays black.
    EXPECT_EQ(pixel(220, 120), 0x1111);
    EXPECT_EQ(pixel(480, 270), 0x1111);
    EXPECT_EQ(pixel(481, 270), 0);
    EXPECT_TRUE(shows_text(225, 125, text(cp1251("Вы действительно хотите выйти?")), WHITE, 0x1111));
    // YES highlighted, NO not; both with the usual edges and captions.
    EXPECT_EQ(pixel(299, 179), BUTTON_FACE_HIGHLIGHTED);
    EXPECT_EQ(pixel(449, 179), BUTTON_FACE);
    EXPECT_EQ(pixel(230, 170), BUTTON_EDGE_LIGHT);
    EXPECT_EQ(pixel(450, 170), BUTTON_EDGE_DARK);
    EXPECT_TRUE(shows_text(232, 162, world.buttons[6].caption, BUTTON_CAPTION, BUTTON_FACE_HIGHLIGHTED));
    EXPECT_TRUE(shows_text(382, 162, "   HET", BUTTON_CAPTION, BUTTON_FACE));
    // The list buttons under it are drawn black.
    EXPECT_EQ(pixel(150, 110), BUTTON_FACE_DISABLED);
    EXPECT_EQ(pixel(100, 110), BUTTON_EDGE_LIGHT);
}

}  // namespace
