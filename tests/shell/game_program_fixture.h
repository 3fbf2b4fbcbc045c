// The whole program body (StartGame, main-loop passes, GameShutdown, or
// RunGame at once) on the headless back end, in a fresh temporary folder
// holding a font, a help file and the levels a test writes. Bots are the
// real plug-in's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flow/game_flow.h"
#include "flow/key_bindings.h"
#include "flow/program_state.h"
#include "platform/headless.h"
#include "render/font.h"
#include "render/language.h"
#include "render/text.h"
#include "shell/devices.h"
#include "shell/game_main.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "sim/aiming.h"
#include "sim/log_writer.h"
#include "sim/world.h"
#include "support/read_lines.h"
#include "support/scrambled_file.h"
#include "support/synthetic_font.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

// One actor of a level file.
struct LevelActor {
    int32_t x, y, heading, speed, size, range;
};

// The lines a normal start writes, in order, ending with the plug-in that
// plays.
inline const std::vector<std::string> START_LINES = {
    "start log",          "load font passed",           "DirectDrawCreate passed",
    "SetCooperativeLevel passed", "CreateSurface passed", "mem_pitch=0",
    "Create video_buffer passed", "set mouse passed",   "GameInit passed",
    "bot plug-in: headless-plugin"};

class GameProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        forget_run();
        ASSERT_FALSE(dir_.path().empty());
        ASSERT_TRUE(write_synthetic_font("font_1.dat"));
        std::vector<std::string> help;
        for (int i = 0; i < 30; ++i) help.push_back("help line " + std::to_string(i));
        write_scrambled("g_help.dat", crlf_lines(help));
    }
    void TearDown() override { forget_run(); }

    // What a run that did not end through GameShutdown leaves behind (a
    // failed start leaves its objects to the end of the process) is given
    // back here, so that every test starts from nothing.
    static void forget_run() {
        HeadlessReset();  // kills a running timer before the world goes
        delete game_font;
        game_font = nullptr;
        delete[] video_buffer;
        video_buffer = nullptr;
        delete game_log;
        game_log = nullptr;
        display_ready = false;
        primary_surface_ready = false;
        mouse_acquired = false;
        mouse_state = MouseState{};
        tick_timer = 0;
        first_frame_shown = false;
        main_window = nullptr;
        display_in_window = false;
        window_scale = 1;
        quit_requested = 0;
        exit_status = 0;
        surface_pitch = 0;
        game_language = LANGUAGE_RUSSIAN;
        key_bindings = default_key_bindings();
        mouse_sensitivity = 1.0;
        mouse_turn_carried = 0.0;
        requested_plugin = nullptr;
        start_notes = NoteLines{};
        delete[] level_override.bytes;
        level_override = LevelOverride{};
        bot_move_function = bot_move;
        reset_world();
    }

    // A level: the actors (the player first), the portal, and one small
    // wall in the top-left corner (a level has at least one).
    static void write_level(int32_t number, const std::vector<LevelActor>& actors, Rect portal = {600, 200, 639, 280},
                            const std::vector<Rect>& walls = {{0, 0, 5, 5}}) {
        std::vector<std::string> lines = {"MH103", "am", "0", "np", std::to_string(actors.size() - 1),
                                          "nw", std::to_string(walls.size() - 1), "pjs"};
        for (const LevelActor& a : actors) {
            lines.push_back("p-j");
            for (int32_t v : {a.x, a.y, a.heading, a.speed, a.size, a.range}) lines.push_back(std::to_string(v));
        }
        lines.push_back("walls");
        for (const Rect& w : walls) {
            lines.push_back("cw-al");
            for (int32_t v : {w.left, w.right, w.top, w.bottom}) lines.push_back(std::to_string(v));
        }
        lines.push_back("portal");
        for (int32_t v : {portal.left, portal.right, portal.top, portal.bottom}) lines.push_back(std::to_string(v));
        lines.insert(lines.end(), {"nazur", "level " + std::to_string(number), "theend"});
        write_scrambled("level" + std::to_string(number) + ".dat", crlf_lines(lines));
    }

    // One pass of the main loop; true when it took the quit message.
    static bool pass(int32_t* exit_code = nullptr) {
        int32_t ignored = 0;
        return MainLoopPass(exit_code != nullptr ? exit_code : &ignored);
    }
    // Passes until the quit message, at most limit of them; the passes made,
    // or -1 when the quit message never came.
    static int passes_until_quit(int limit, int32_t* exit_code) {
        for (int n = 1; n <= limit; ++n) {
            if (pass(exit_code)) return n;
        }
        return -1;
    }
    static void key(uint32_t vk) {
        ASSERT_TRUE(HeadlessKeyDown(vk));
        ASSERT_TRUE(HeadlessKeyUp(vk));
    }
    static void click(int32_t x, int32_t y) {
        ASSERT_TRUE(HeadlessLeftButtonDown(x, y));
        ASSERT_TRUE(HeadlessLeftButtonUp(x, y));
    }
    // The centre of button b (1..8).
    static void click_button(int b) {
        const Rect& r = world.buttons[b - 1].area;
        click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Passes until no message waits any more.
    static void drain() {
        for (int n = 0; n < 100 && HeadlessWaitingMessages() > 0; ++n) ASSERT_FALSE(pass());
    }

    static std::vector<std::string> log_lines() { return read_lines("Log.txt"); }
    static Actor& player() { return world.actors[world.player_index]; }

    TempDir dir_;
};
