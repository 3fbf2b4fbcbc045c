// The game window on the headless back end, with its real window procedure,
// a log, a font, and help and level files written into a fresh temporary
// directory. Tests inject input and dispatch it as the main loop does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/window_procedure.h"
#include "platform/headless.h"
#include "render/font.h"
#include "render/frame.h"
#include "render/raster.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "support/read_lines.h"
#include "support/scrambled_file.h"
#include "support/synthetic_font.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

// One actor entry of a level file.
struct LevelActor {
    int32_t x, y, heading, speed, size, range;
};

// A level file's lines: the actors (the player in slot player), one wall
// in the top-left corner, the portal at (600..639, 200..280), the text.
inline std::vector<std::string> level_lines(int32_t player, const std::vector<LevelActor>& actors,
                                            const std::vector<std::string>& text = {"a level"}) {
    std::vector<std::string> lines = {"MH103", "am", std::to_string(player), "np",
                                      std::to_string(actors.size() - 1), "nw", "0", "pjs"};
    for (const LevelActor& a : actors) {
        lines.push_back("p-j");
        for (int32_t v : {a.x, a.y, a.heading, a.speed, a.size, a.range}) lines.push_back(std::to_string(v));
    }
    for (const char* l : {"walls", "cw-al", "0", "5", "0", "5", "portal", "600", "639", "200", "280", "nazur"}) {
        lines.push_back(l);
    }
    lines.insert(lines.end(), text.begin(), text.end());
    lines.push_back("theend");
    return lines;
}

class GameWindowTest : public ::testing::Test {
protected:
    // The player alone at (100, 240), heading 90, size 20.
    static constexpr LevelActor LONE_PLAYER = {100, 240, 90, 0, 20, 150};

    void SetUp() override {
        reset_world();
        HeadlessReset();
        quit_requested = 0;
        exit_status = 0;
        surface_pitch = 0;
        main_window = nullptr;
        log_ = std::make_unique<LogFile>();
        game_log = log_.get();
        ASSERT_TRUE(write_synthetic_font("font_1.dat"));
        font_ = std::make_unique<BitmapFont>("font_1.dat");
        game_font = font_.get();
        frame_.assign(FRAME_BYTES, 0);
    }
    void TearDown() override {
        HeadlessReset();  // kills a running timer before the world goes
        game_log = nullptr;
        game_font = nullptr;
        main_window = nullptr;
        quit_requested = 0;
        exit_status = 0;
        surface_pitch = 0;
        reset_world();
    }

    // help lines, each ended by CR LF.
    static void write_help(int lines) {
        std::vector<std::string> text;
        for (int i = 0; i < lines; ++i) text.push_back("help line " + std::to_string(i));
        write_scrambled("g_help.dat", crlf_lines(text));
    }
    static void write_level(int32_t number, const std::vector<std::string>& lines) {
        write_scrambled("level" + std::to_string(number) + ".dat", crlf_lines(lines));
    }
    static void write_lone_player_level(int32_t number, LevelActor player = LONE_PLAYER) {
        write_level(number, level_lines(0, {player}));
    }

    // Creates the window the way the program does; WM_CREATE has run when it
    // returns.
    WindowHandle open_window() {
        main_window = PlatformCreateWindow("zorv_dev", "ZORV(ver 0.76) 'problem with JUMP'", 0, 0, 640, 480,
                                           GameWindowProcedure);
        return main_window;
    }
    // A window over a help text of 30 lines.
    void open_game() {
        write_help(30);
        ASSERT_NE(open_window(), nullptr);
    }

    // Every waiting message dispatched; true once the quit message came.
    static bool dispatch() { return HeadlessDispatchWaiting(); }
    static void key(uint32_t vk) {
        ASSERT_TRUE(HeadlessKeyDown(vk));
        dispatch();
    }
    static void key_up(uint32_t vk) {
        ASSERT_TRUE(HeadlessKeyUp(vk));
        dispatch();
    }
    static void click(int32_t x, int32_t y) {
        ASSERT_TRUE(HeadlessLeftButtonDown(x, y));
        ASSERT_TRUE(HeadlessLeftButtonUp(x, y));
        dispatch();
    }
    static void move_to(int32_t x, int32_t y) {
        ASSERT_TRUE(HeadlessMouseMove(x, y));
        dispatch();
    }
    static void wheel(int32_t distance) {
        ASSERT_TRUE(HeadlessWheel(distance, 320, 240));
        dispatch();
    }
    // The centre of button b (1..8).
    static void click_button(int b) {
        const Rect& r = world.buttons[b - 1].area;
        click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    static Actor& player() { return world.actors[world.player_index]; }
    static int32_t continue_disabled() { return world.buttons[CONTINUE_BUTTON].disabled; }

    // The log's lines after "start log".
    static std::vector<std::string> log_lines() {
        std::vector<std::string> lines = read_lines("Log.txt");
        if (!lines.empty() && lines.front() == "start log") lines.erase(lines.begin());
        return lines;
    }

    void compose() { ASSERT_EQ(ComposeFrame(frame_.data(), 0), 1); }
    uint16_t pixel(int x, int y) const {
        return static_cast<uint16_t>(frame_[y * FRAME_PITCH + 2 * x] | (frame_[y * FRAME_PITCH + 2 * x + 1] << 8));
    }

    TempDir dir_;
    std::unique_ptr<LogFile> log_;
    std::unique_ptr<BitmapFont> font_;
    std::vector<uint8_t> frame_;
};
