/*
 * Tests window creation on the headless platform: the eight screen buttons, the menu dots
 * scattered from the tick count, the help text with the version line first, and the program's end
 * when the help file is unusable. Tests open the window through the GameWindowTest fixture,
 * resetting world and platform where one test opens several. They then read world, the help store
 * and the headless message queue. A last test sends paint and another message and checks that
 * nothing changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/message_handlers.h"
#include "flow/program_state.h"
#include "game_window_fixture.h"
#include "render/cp1251.h"

namespace {

using WindowCreation = GameWindowTest;

TEST_F(WindowCreation, SetsUpTheEightButtons) {
    open_game();
    const struct {
        int32_t action, left, top, right, bottom;
        std::string caption;
        int32_t disabled, screen;
    } expected[8] = {
        {1, 100, 100, 200, 120, cp1251("Справка").c_str(), 0, MENU},
        {2, 100, 130, 200, 150, cp1251("Выход").c_str(), 0, MENU},
        {3, 480, 450, 639, 479, cp1251("Вернуться в меню").c_str(), 0, HELP},
        {4, 100, 180, 300, 200, cp1251("Интро (не работает)").c_str(), 0, MENU},
        {5, 100, 70, 250, 90, cp1251("Новая игра").c_str(), 0, MENU},
        {6, 100, 40, 250, 60, cp1251("Продолжить игру").c_str(), 1, MENU},
        {7, 230, 160, 300, 180, std::string("   \xC4\xC0"), 1, MENU},  // "ДА" in Windows-1251
        {8, 380, 160, 450, 180, "   HET", 1, MENU},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        const ScreenButton& b = world.buttons[i];
        EXPECT_EQ(b.action, expected[i].action);
        EXPECT_EQ(b.area.left, expected[i].left);
        EXPECT_EQ(b.area.top, expected[i].top);
        EXPECT_EQ(b.area.right, expected[i].right);
        EXPECT_EQ(b.area.bottom, expected[i].bottom);
        EXPECT_EQ(std::string(b.caption), expected[i].caption);
        EXPECT_EQ(b.highlighted, 0);
        EXPECT_EQ(b.disabled, expected[i].disabled);
        EXPECT_EQ(b.screen, expected[i].screen);
    }
    // Eight entries are filled but button_count is 6; YES and NO start disabled, and so does
    // Continue, as no game has begun.
    EXPECT_EQ(world.button_count, 6);
    EXPECT_EQ(world.GameState, MENU);
    EXPECT_EQ(quit_requested, 0);
    // With a usable help file, creation posts no message.
    EXPECT_EQ(HeadlessWaitingMessages(), 0);
}

// The dots come from the generator seeded with the tick count: the same
// count gives the same field, another count another field.
TEST_F(WindowCreation, ScattersTheMenuDotsFromTheTickCount) {
    write_help(3);
    // Each field comes from a fresh world and platform, so only the tick count set before the
    // window is created differs between calls.
    const auto field_for = [this](uint32_t tick_count) {
        reset_world();
        HeadlessReset();
        HeadlessSetTickCount(tick_count);
        EXPECT_NE(open_window(), nullptr);
        // Copied out because the next call resets world.
        return std::vector<uint8_t>(world.menu_grid, world.menu_grid + sizeof world.menu_grid);
    };
    const std::vector<uint8_t> first = field_for(1000);
    const long dots = std::count(first.begin(), first.end(), 1);
    EXPECT_GT(dots, 40000);  // 50,001 draws over 638 x 478 cells, some twice
    EXPECT_LE(dots, 50001);
    // Each cell holds 0 or 1.
    EXPECT_EQ(std::count(first.begin(), first.end(), 1) + std::count(first.begin(), first.end(), 0),
              static_cast<long>(first.size()));
    for (int y = 0; y < SCREEN_HEIGHT; ++y) EXPECT_EQ(first[y * SCREEN_WIDTH + 639], 0) << "last column";
    for (int x = 0; x < SCREEN_WIDTH; ++x) EXPECT_EQ(first[479 * SCREEN_WIDTH + x], 0) << "last row";
    EXPECT_EQ(field_for(1000), first);
    // The same tick count gives the same field, and another count gives a different one.
    EXPECT_NE(field_for(1001), first);
}

TEST_F(WindowCreation, HelpTextStartsWithTheVersionLine) {
    // The file ends without CR LF, so it gives two entries, "second" still getting a line feed.
    write_scrambled("g_help.dat", "first\r\nsecond");
    ASSERT_NE(open_window(), nullptr);
    const TextStore& help = world.help_text;
    ASSERT_EQ(help.line_count, 3);
    const auto line = [&](int k) { return std::string(help.lines[k], help.lines[k + 1]); };
    EXPECT_EQ(line(0), "Current version - ZORV(ver 0.76) 'problem with JUMP' build Nov 10 2008 00:28:18");
    // 79 characters with no line feed of its own, as the text store tests assume.
    EXPECT_EQ(line(0).size(), 79u);
    EXPECT_EQ(line(1), "first\n");
    EXPECT_EQ(line(2), "second\n");
    EXPECT_EQ(help.scroll_offset, 0);
    // file_name holds the full path, the temporary directory joined with PATH_SEPARATOR.
    EXPECT_STREQ(help.file_name, (dir_.path() + PATH_SEPARATOR + "g_help.dat").c_str());
    EXPECT_EQ(quit_requested, 0);
}

// Without a usable help file the program ends, and says why: a box whose
// caption names the fault and whose text is the file's path, the same in
// the log, then the usual close (the window being created is asked to
// close before the program even knows its handle) and a failing exit code.
TEST_F(WindowCreation, AnUnusableHelpFileEndsTheProgramAndSaysWhy) {
    const struct {
        const char* name;
        long size;  // -1: no file
        const char* caption;
    } cases[] = {
        {"missing", -1, "help file not found"},
        {"empty", 0, "help file is empty"},
        {"64001 bytes", 64001, "help file is too large"},
    };
    // The full path that the box text and the log line must show.
    const std::string path = dir_.path() + PATH_SEPARATOR + "g_help.dat";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is reset for each case, because the previous case left a destroyed window, a
        // set quit flag, a log and possibly a file.
        reset_world();
        HeadlessReset();
        quit_requested = 0;
        exit_status = 0;
        std::filesystem::remove("Log.txt");
        std::filesystem::remove("g_help.dat");
        // Size 0 gives an empty file and 64001 one byte over the limit.
        if (c.size >= 0) write_scrambled("g_help.dat", std::string(static_cast<size_t>(c.size), 'x'));

        const WindowHandle window = open_window();
        // open_window still returns a handle; the program's end comes through the messages checked
        // below.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(HeadlessMessageBoxCount(), 1);
        EXPECT_STREQ(HeadlessLastMessageBoxCaption(), c.caption);
        EXPECT_EQ(std::string(HeadlessLastMessageBoxText()), path);
        EXPECT_EQ(log_lines(), std::vector<std::string>{std::string(c.caption) + ": " + path});
        EXPECT_EQ(quit_requested, 1);
        EXPECT_GE(HeadlessWaitingMessages(), 1);
        Message m{};
        // The WM_CLOSE posted during creation is first in the queue and names the window being
        // created.
        ASSERT_TRUE(PlatformPeekMessage(&m));
        EXPECT_EQ(m.message, WM_CLOSE);
        EXPECT_EQ(m.window, window);
        PlatformDispatchMessage(m);
        EXPECT_EQ(HeadlessWindow(), nullptr) << "WM_CLOSE destroyed the window";
        int32_t code = 0;
        // Dispatching what remains finishes the close sequence and yields EXIT_START_FAILED as the
        // exit code.
        EXPECT_TRUE(HeadlessDispatchWaiting(&code));
        EXPECT_EQ(code, EXIT_START_FAILED);
    }
}

TEST_F(WindowCreation, HelpFileOfTheLargestSizeIsTaken) {
    std::string text;
    while (text.size() + 12 <= 64000) text += "0123456789\r\n";
    text.resize(64000, 'x');
    write_scrambled("g_help.dat", text);
    ASSERT_NE(open_window(), nullptr);
    EXPECT_EQ(quit_requested, 0);
    EXPECT_GT(world.help_text.line_count, 5000);
}

TEST_F(WindowCreation, PaintAndOtherMessagesChangeNothing) {
    open_game();
    const int32_t state = world.GameState;
    // Both messages return 0 without changing the state, destroying the window or posting
    // anything.
    EXPECT_EQ(GameWindowProcedure(main_window, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(GameWindowProcedure(main_window, 0x0400, 1, 2), 0);
    EXPECT_EQ(world.GameState, state);
    EXPECT_NE(HeadlessWindow(), nullptr);
    EXPECT_EQ(HeadlessWaitingMessages(), 0);
}

}  // namespace
