// The program body on the headless back end: the start-up order and its
// failures, the frame's way onto the surface, the main loop's rhythm, and
// the two ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game_program_fixture.h"
#include "flow/program_state.h"
#include "render/raster.h"
#include "render/text.h"
#include "sim/log_writer.h"

namespace {

// Keeps every line that begins with start, in their order; rfind(start, 0) can only match at
// position 0, so an empty start keeps all lines.
std::vector<std::string> lines_starting(const std::vector<std::string>& lines, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.rfind(start, 0) == 0) found.push_back(line);
    }
    return found;
}

// A player alone, facing right, far from the portal.
constexpr LevelActor LONE_PLAYER = {100, 240, 90, 0, 12, 150};

TEST_F(GameProgramTest, StartsInOrderWithEveryDeviceAndResetsTheActors) {
    // Whatever the actor table holds at start gets the level-start reset,
    // slots 0..last_actor only.
    ASSERT_EQ(world.last_actor, 2);
    // Slot 3 is one past last_actor (2), so writing it too shows that the level-start reset stops
    // at last_actor and leaves later slots as they were.
    for (int i = 0; i <= 3; ++i) {
        Actor& a = world.actors[i];
        a.size = 14;
        a.diag = 0;
        a.fire_request = 1;
        a.fire_cooldown = 3;
        a.shot_visible = 1;
    }
    // No level file is written here, so only the start-up steps are checked; the game is left in
    // MENU, where the level is not loaded.
    ASSERT_TRUE(StartGame());

    EXPECT_EQ(log_lines(), START_LINES);
    EXPECT_EQ(main_window, HeadlessWindow());
    EXPECT_STREQ(HeadlessWindowClass(), "zorv_dev");
    EXPECT_STREQ(HeadlessWindowTitle(), "ZORV(ver 0.76) 'problem with JUMP'");
    // The four values are compared as one vector, so a failure prints all of them together.
    const HeadlessWindowPlacement area = HeadlessWindowArea();
    EXPECT_EQ((std::vector<int32_t>{area.x, area.y, area.width, area.height}),
              (std::vector<int32_t>{0, 0, 640, 480}));
    EXPECT_EQ(HeadlessDisplayWidth(), 640);
    EXPECT_EQ(HeadlessDisplayHeight(), 480);
    EXPECT_EQ(HeadlessDisplayBitsPerPixel(), 16);
    EXPECT_TRUE(HeadlessSurfaceExists());
    EXPECT_NE(video_buffer, nullptr);
    EXPECT_TRUE(HeadlessMouseOpen());
    EXPECT_TRUE(HeadlessTimerRunning());
    EXPECT_EQ(HeadlessTimerPeriod(), 50);
    EXPECT_EQ(HeadlessTimerResolution(), 45);
    // StartGame shows nothing itself; the first frame is drawn by the first MainLoopPass.
    EXPECT_EQ(HeadlessShownFrameCount(), 0u) << "frames come from the main loop";
    EXPECT_EQ(world.GameState, MENU);
    for (int i = 0; i <= 2; ++i) {
        const Actor& a = world.actors[i];
        EXPECT_EQ(a.fire_request, 0) << "slot " << i;
        EXPECT_EQ(a.fire_cooldown, 0) << "slot " << i;
        EXPECT_EQ(a.shot_visible, 0) << "slot " << i;
        EXPECT_EQ(a.diag, 9) << "slot " << i;  // floor(14 * sqrt(2) / 2)
    }
    EXPECT_EQ(world.actors[3].fire_request, 1) << "beyond last_actor nothing changes";
    EXPECT_EQ(world.actors[3].diag, 0);
}

// Each case expects the log lines up to the failing step, then one line for the failure, then the
// shutdown's two closing lines.
TEST_F(GameProgramTest, AFailedStartSaysWhatFailedAndShutsDownWithAFailure) {
    const std::vector<std::string> until_window = {"start log", "load font passed"};
    std::vector<std::string> until_driver = until_window;
    until_driver.push_back("DirectDrawCreate passed");
    std::vector<std::string> until_surface = until_driver;
    until_surface.insert(until_surface.end(), {"SetCooperativeLevel passed"});
    // START_LINES without its last two entries ends at "set mouse passed", which is the last line
    // before the timer is started.
    std::vector<std::string> until_mouse(START_LINES.begin(), START_LINES.end() - 2);
    // Written after the failure line, by the shutdown that RunGame runs on a failed start.
    const std::vector<std::string> ending = {"all deleted, closing log", "theend"};
    struct Case {
        const char* step;
        uint32_t failures;
        std::vector<std::string> lines;  // up to the failure
        std::string caption;             // the box's, and the start of the failure's line
        std::string text;                // the box's text, the rest of that line
    };
    const std::string full_screen_fault = "full screen 640 x 480 x 16 cannot be set (no such display mode), "
                                          "showing the game in a window";
    // The plug-in case fails before the font loads, so only "start log" is written. The two
    // display cases set two flags: full screen fails first and its fallback line is logged, then
    // the window fails as well, and both reasons share one message.
    const Case cases[] = {
        {"plug-in", HEADLESS_FAIL_PLUGIN_ENTRY, {"start log"}, "bot plug-in has no bot_move", HEADLESS_PLUGIN_FILE},
        {"window", HEADLESS_FAIL_CREATE_WINDOW, until_window, "the window cannot be created", ""},
        {"display driver", HEADLESS_FAIL_OPEN_DISPLAY, until_window, "the display cannot be opened",
         "no display driver"},
        {"neither full screen nor a window", HEADLESS_FAIL_DISPLAY_MODE | HEADLESS_FAIL_SHOW_IN_WINDOW,
         {"start log", "load font passed", "DirectDrawCreate passed", "SetCooperativeLevel passed",
          "full screen 640 x 480 x 16 cannot be set (no such display mode), showing the game in a window"},
         "the display cannot show the game", "full screen: no such display mode; window: no window can show the frame"},
        {"the display for the window alone, nor a window", HEADLESS_FAIL_TAKE_DISPLAY | HEADLESS_FAIL_SHOW_IN_WINDOW,
         {"start log", "load font passed", "DirectDrawCreate passed",
          "full screen 640 x 480 x 16 cannot be set (the display is not the window's alone), showing the game in a "
          "window"},
         "the display cannot show the game",
         "full screen: the display is not the window's alone; window: no window can show the frame"},
        {"surface", HEADLESS_FAIL_CREATE_SURFACE, until_surface, "the display's surface cannot be made",
         "no memory for the surface"},
        {"timer", HEADLESS_FAIL_START_TIMER, until_mouse, "the tick's timer cannot be started", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case starts from nothing and writes the font again; the help file from SetUp stays
        // in the folder.
        forget_run();
        ASSERT_TRUE(write_synthetic_font("font_1.dat"));
        // A bit mask in which each set flag makes one step of the back end fail; two flags make
        // two steps fail.
        HeadlessSetFailures(c.failures);

        EXPECT_EQ(RunGame(), EXIT_START_FAILED);
        std::vector<std::string> expected = c.lines;
        // The failure line is "caption: text", or the caption alone when the text is empty; the
        // timer case, for example, logs just "the tick's timer cannot be started".
        expected.push_back(c.text.empty() ? c.caption : c.caption + ": " + c.text);
        expected.insert(expected.end(), ending.begin(), ending.end());
        EXPECT_EQ(log_lines(), expected);
        EXPECT_FALSE(HeadlessTimerRunning());
        // Even after a failure that comes after the surface was made, the display is given back
        // before RunGame returns.
        EXPECT_FALSE(HeadlessSurfaceExists()) << "the display is given back";
        EXPECT_EQ(HeadlessShownFrameCount(), 0u);
        EXPECT_EQ(HeadlessMessageBoxCount(), 1);
        EXPECT_EQ(HeadlessLastMessageBoxCaption(), c.caption);
        // With an empty text the box shows the caption as its text too.
        EXPECT_EQ(HeadlessLastMessageBoxText(), c.text.empty() ? c.caption : c.text);
    }
}

// A missing font stops the start right after "start log", before any window or display is created,
// and the box's text is the full path of the font that was looked for.
TEST_F(GameProgramTest, WithoutItsFontTheGameEndsAfterTheFontsOwnBox) {
    ASSERT_EQ(std::remove("font_1.dat"), 0);
    EXPECT_EQ(RunGame(), EXIT_START_FAILED);
    EXPECT_EQ(log_lines(), std::vector<std::string>{"start log"});
    EXPECT_EQ(HeadlessMessageBoxCount(), 1);
    EXPECT_STREQ(HeadlessLastMessageBoxCaption(), "font file not found");
    EXPECT_EQ(std::string(HeadlessLastMessageBoxText()), dir_.path() + PATH_SEPARATOR + "font_1.dat");
    EXPECT_EQ(HeadlessWindow(), nullptr) << "no window without a font";
}

// Each case gives the log lines that appear between "DirectDrawCreate passed" and "CreateSurface
// passed"; all the other start lines stay the same.
TEST_F(GameProgramTest, TheGameGoesIntoAWindowWhenAskedOrWhenFullScreenCannotBeHad) {
    struct Case {
        const char* name;
        bool asked;
        int32_t scale;
        uint32_t failures;
        std::vector<std::string> display_lines;  // between the driver's line and the surface's
    };
    const Case cases[] = {
        {"full screen", false, 1, 0, {"SetCooperativeLevel passed"}},
        {"asked for, twice as large", true, 2, 0, {"showing the game in a window, as asked"}},
        {"no such mode", false, 3, HEADLESS_FAIL_DISPLAY_MODE,
         {"SetCooperativeLevel passed",
          "full screen 640 x 480 x 16 cannot be set (no such display mode), showing the game in a window"}},
        {"not the window's alone", false, 1, HEADLESS_FAIL_TAKE_DISPLAY,
         {"full screen 640 x 480 x 16 cannot be set (the display is not the window's alone), showing the game in "
          "a window"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_run();
        write_level(1, {LONE_PLAYER});
        display_in_window = c.asked;
        window_scale = c.scale;
        HeadlessSetFailures(c.failures);
        ASSERT_TRUE(StartGame());
        std::vector<std::string> expected = {"start log", "load font passed", "DirectDrawCreate passed"};
        expected.insert(expected.end(), c.display_lines.begin(), c.display_lines.end());
        // begin() + 4 is "CreateSurface passed", so the case's display lines take the place of
        // START_LINES' fourth entry, "SetCooperativeLevel passed".
        expected.insert(expected.end(), START_LINES.begin() + 4, START_LINES.end());
        EXPECT_EQ(log_lines(), expected);
        // Any failure flag set here forces the window fallback. The scale counts only in a window;
        // in full screen it reads back as 1, and the "no such mode" case shows that scale 3 also
        // reaches the fallback window.
        const bool windowed = c.asked || c.failures != 0;
        EXPECT_EQ(HeadlessDisplayWindowed(), windowed);
        EXPECT_EQ(HeadlessDisplayScale(), windowed ? c.scale : 1);
        EXPECT_EQ(HeadlessDisplayWidth(), 640);
        EXPECT_EQ(HeadlessDisplayHeight(), 480);
        EXPECT_EQ(HeadlessDisplayBitsPerPixel(), 16);

        // Played the same way either way.
        key(VK_ESCAPE);
        drain();
        EXPECT_EQ(world.GameState, PLAYING);
        ASSERT_FALSE(pass());
        ASSERT_GT(HeadlessShownFrameCount(), 0u);
        // 640 pixels of 16 bits make 1280 bytes a row, so 480 * 1280 bytes cover the whole frame.
        EXPECT_EQ(std::memcmp(HeadlessShownFrame(), video_buffer, 480 * 1280), 0) << "the frame as composed";
        // The failures are cleared first so that GameShutdown runs against a working back end.
        HeadlessSetFailures(0);
        GameShutdown();
    }
}

// A missing help file does not stop the start: its line is logged right after the font's, the
// start goes on to the plug-in line, and then the quit is asked for before any frame is drawn.
TEST_F(GameProgramTest, WithoutItsHelpFileTheGameSaysSoAndClosesAtOnceThroughItsQuitPath) {
    ASSERT_EQ(std::remove("g_help.dat"), 0);
    EXPECT_EQ(RunGame(), EXIT_START_FAILED);
    std::vector<std::string> expected = START_LINES;
    // Index 2 places the line after "load font passed".
    expected.insert(expected.begin() + 2, "help file not found: " + dir_.path() + PATH_SEPARATOR + "g_help.dat");
    expected.insert(expected.end(), {"all deleted, closing log", "theend"});
    EXPECT_EQ(log_lines(), expected);
    EXPECT_EQ(HeadlessMessageBoxCount(), 1);
    EXPECT_STREQ(HeadlessLastMessageBoxCaption(), "help file not found");
    EXPECT_EQ(HeadlessShownFrameCount(), 0u) << "the quit was asked for before the first frame";
}

TEST_F(GameProgramTest, AMouseThatCannotBeOpenedLeavesTurningToTheKeys) {
    write_level(1, {LONE_PLAYER});
    HeadlessSetFailures(HEADLESS_FAIL_OPEN_MOUSE);
    ASSERT_TRUE(StartGame());
    std::vector<std::string> expected = START_LINES;
    *std::find(expected.begin(), expected.end(), "set mouse passed") = "set mouse failed, turning by keys only";
    EXPECT_EQ(log_lines(), expected);

    key(VK_ESCAPE);
    drain();
    ASSERT_EQ(world.GameState, PLAYING);
    // With no mouse, this motion is never read, so the heading stays at 90.
    HeadlessMoveMouse(30, 0);
    ASSERT_FALSE(pass());
    EXPECT_EQ(player().heading, 90);
    key(VK_RIGHT);
    drain();
    // One press of VK_RIGHT turns the player by 15 degrees, from 90 to 105.
    EXPECT_EQ(player().heading, 105);

    key(VK_F12);
    int32_t code = -1;
    // F12 has to bring the quit message within 20 passes, and the exit code it carries is 0.
    ASSERT_GT(passes_until_quit(20, &code), 0);
    GameShutdown();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log_lines().back(), "theend");
}

TEST_F(GameProgramTest, EveryRowOfTheFrameLandsAtTheStartOfItsSurfaceRow) {
    // 1280 is the frame's own row length; the wider pitches leave a tail after each row that the
    // game must not write.
    for (int32_t pitch : {1280, 1408, 4096}) {
        SCOPED_TRACE(pitch);
        forget_run();
        ASSERT_TRUE(HeadlessSetSurfacePitch(pitch));
        ASSERT_TRUE(StartGame());
        for (int n = 0; n < 5; ++n) ASSERT_FALSE(pass());

        ASSERT_EQ(HeadlessShownFrameCount(), 5u);
        const uint8_t* shown = HeadlessShownFrame();
        ASSERT_NE(shown, nullptr);
        int rows_differing = 0;
        int tails_written = 0;
        for (int32_t row = 0; row < 480; ++row) {
            // Surface rows are pitch bytes apart and frame rows FRAME_PITCH bytes apart; with
            // pitch 1280 the tail loop below does nothing.
            const uint8_t* surface_row = shown + static_cast<ptrdiff_t>(row) * pitch;
            rows_differing += std::memcmp(surface_row, video_buffer + row * FRAME_PITCH, FRAME_PITCH) != 0;
            // The headless surface starts filled with HEADLESS_SURFACE_FILL, so any other byte in
            // a tail was written by the copy.
            for (int32_t b = FRAME_PITCH; b < pitch; ++b) tails_written += surface_row[b] != HEADLESS_SURFACE_FILL;
        }
        EXPECT_EQ(rows_differing, 0);
        EXPECT_EQ(tails_written, 0) << "bytes past the frame's row are not the game's";
        // The menu is on screen: the light left edge of its first button.
        EXPECT_EQ(HeadlessShownPixel(100, 110), 0xE71C);

        // The first draw logs the pitch once; after five passes there is still exactly one such
        // line, at index START_LINES.size().
        const std::string pitch_line = " firsttime draw mem_pitch=" + std::to_string(pitch);
        EXPECT_EQ(lines_starting(log_lines(), " firsttime"), std::vector<std::string>{pitch_line});
        EXPECT_EQ(log_lines()[START_LINES.size()], pitch_line) << "right after the start's lines";
        // F11 logs the pitch as it is at that moment, so it matches the pitch set for the case.
        key(VK_F11);
        drain();
        EXPECT_EQ(log_lines().back(), ":-) in-game mem_pitch=" + std::to_string(pitch));
    }
}

// A lock that fails skips the whole frame, and the one-time pitch line waits for the first lock
// that succeeds.
TEST_F(GameProgramTest, AFrameThatCannotBeShownIsSkippedAndALostSurfaceComesBack) {
    ASSERT_TRUE(StartGame());
    const auto firsttime_lines = [] { return lines_starting(log_lines(), " firsttime").size(); };

    HeadlessSetFailures(HEADLESS_FAIL_LOCK);
    for (int n = 0; n < 3; ++n) ASSERT_FALSE(pass());
    EXPECT_EQ(HeadlessShownFrameCount(), 0u);
    EXPECT_EQ(firsttime_lines(), 0u) << "logged at the first lock that succeeds";
    // surface_pitch is set only by a lock that succeeds.
    EXPECT_EQ(surface_pitch, 0);

    HeadlessSetFailures(0);
    ASSERT_FALSE(pass());
    EXPECT_EQ(HeadlessShownFrameCount(), 1u);
    EXPECT_EQ(firsttime_lines(), 1u);

    // Lost: restored before the next lock, and the frame is whole again.
    HeadlessLoseSurface();
    ASSERT_FALSE(pass());
    // The pass notices the lost surface and restores it once before locking, so the frame after
    // the restore is still shown.
    EXPECT_EQ(HeadlessRestoreCount(), 1);
    EXPECT_EQ(HeadlessShownFrameCount(), 2u);
    EXPECT_EQ(std::memcmp(HeadlessShownFrame(), video_buffer, FRAME_BYTES), 0);

    // A restore that fails leaves the surface lost: no frame until it works.
    HeadlessLoseSurface();
    HeadlessSetFailures(HEADLESS_FAIL_RESTORE);
    ASSERT_FALSE(pass());
    // With the restore failing no frame is shown; the next pass tries the restore again and the
    // frame comes back.
    EXPECT_EQ(HeadlessShownFrameCount(), 2u);
    HeadlessSetFailures(0);
    ASSERT_FALSE(pass());
    EXPECT_EQ(HeadlessShownFrameCount(), 3u);
    EXPECT_EQ(firsttime_lines(), 1u) << "once a run, however often the surface was lost";

    // F11 after a lock that failed reports no pitch, not the last good one.
    EXPECT_EQ(surface_pitch, 1280);
    HeadlessSetFailures(HEADLESS_FAIL_LOCK);
    ASSERT_FALSE(pass());
    key(VK_F11);
    ASSERT_FALSE(pass());
    EXPECT_EQ(log_lines().back(), ":-) in-game mem_pitch=0");
}

// Each pass takes at most one waiting message and then draws one frame, whether a message waited
// or not.
TEST_F(GameProgramTest, EachPassTakesOneMessageAndDrawsOneFrame) {
    write_level(1, {LONE_PLAYER});
    ASSERT_TRUE(StartGame());
    key(VK_ESCAPE);
    drain();
    ASSERT_EQ(world.GameState, PLAYING);

    // Three key-downs wait; each LEFT turns the player by 15 degrees: 90, then 75, 60, 45.
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(HeadlessKeyDown(VK_LEFT));
    const uint64_t shown = HeadlessShownFrameCount();
    ASSERT_FALSE(pass());
    EXPECT_EQ(player().heading, 75) << "one key-down handled";
    EXPECT_EQ(HeadlessShownFrameCount(), shown + 1);
    ASSERT_FALSE(pass());
    ASSERT_FALSE(pass());
    EXPECT_EQ(player().heading, 45);
    EXPECT_EQ(HeadlessWaitingMessages(), 0);
    ASSERT_FALSE(pass());
    // Four passes, each one frame, including the last pass, which had no message.
    EXPECT_EQ(HeadlessShownFrameCount(), shown + 4) << "a frame on a pass with no message too";
}

TEST_F(GameProgramTest, BothWaysOutEndWithCodeZeroAndEverythingGivenBack) {
    // The two ways out: F12, or the menu's Exit button followed by YES in its confirmation at
    // (265, 170).
    const std::function<void()> quits[] = {
        [] { ASSERT_TRUE(HeadlessKeyDown(VK_F12)); },
        [] {
            click_button(2);  // "Exit": the confirmation opens
            drain();
            ASSERT_EQ(world.confirm_open, 1);
            ASSERT_TRUE(HeadlessLeftButtonDown(265, 170));  // YES
        },
    };
    for (const auto& quit : quits) {
        forget_run();
        ASSERT_TRUE(StartGame());
        ASSERT_FALSE(pass());
        quit();
        // A message that comes while the game is quitting is still handled.
        ASSERT_TRUE(HeadlessKeyDown(VK_F11));
        uint64_t shown_when_quitting = 0;
        bool quitting = false;
        int32_t code = -1;
        bool ended = false;
        for (int n = 0; n < 20 && !ended; ++n) {
            ended = pass(&code);
            // The frame count is taken on the first pass that sees quit_requested set; from then
            // on it must not grow.
            if (!quitting && quit_requested != 0) {
                quitting = true;
                shown_when_quitting = HeadlessShownFrameCount();
            }
        }
        ASSERT_TRUE(ended);
        EXPECT_TRUE(quitting);
        EXPECT_EQ(HeadlessShownFrameCount(), shown_when_quitting) << "no frame once quitting";
        EXPECT_EQ(code, 0);
        // The window is already destroyed when the quit message arrives, before GameShutdown runs.
        EXPECT_EQ(HeadlessWindow(), nullptr);

        // GameShutdown returns 1 after a normal run and writes the two closing lines.
        EXPECT_EQ(GameShutdown(), 1);
        std::vector<std::string> expected = START_LINES;
        expected.insert(expected.end(), {" firsttime draw mem_pitch=1280", ":-) in-game mem_pitch=1280",
                                         "all deleted, closing log", "theend"});
        EXPECT_EQ(log_lines(), expected);
        EXPECT_FALSE(HeadlessTimerRunning());
        EXPECT_FALSE(HeadlessSurfaceExists());
        EXPECT_EQ(HeadlessDisplayWidth(), 0);
        EXPECT_FALSE(HeadlessMouseOpen());
        EXPECT_EQ(video_buffer, nullptr);
        EXPECT_EQ(game_font, nullptr);
        EXPECT_EQ(game_log, nullptr);
    }
}

// peeks_left counts the hook's calls down to the one that posts the quit carrying code;
// frames_shown keeps the frame count at that moment.
struct QuitAfter {
    int peeks_left;
    int32_t code;
    uint64_t frames_shown = 0;
};

TEST_F(GameProgramTest, TheProgramsExitCodeIsTheQuitMessagesCode) {
    QuitAfter script{5, 3};
    HeadlessSetPeekHook(
        [](void* context) {
            auto* s = static_cast<QuitAfter*>(context);
            // With 5, the fifth peek posts the quit; four frames were shown by then, and RunGame
            // returns the code that was posted, 3.
            if (--s->peeks_left != 0) return;
            s->frames_shown = HeadlessShownFrameCount();
            PlatformPostQuitMessage(s->code);
        },
        &script);
    EXPECT_EQ(RunGame(), 3);
    EXPECT_EQ(script.frames_shown, 4u);
    const std::vector<std::string> lines = log_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "all deleted, closing log");
    EXPECT_EQ(lines.back(), "theend");
}

// The pointer is captured only while the state is PLAYING; the menu, help and quitting all release
// it.
TEST_F(GameProgramTest, ThePointerIsCapturedOnlyDuringPlay) {
    write_level(1, {LONE_PLAYER});
    ASSERT_TRUE(StartGame());
    const auto after = [](uint32_t vk) {
        key(vk);
        drain();
        return HeadlessPointerCaptured();
    };
    ASSERT_FALSE(pass());
    EXPECT_FALSE(HeadlessPointerCaptured()) << "menu";
    EXPECT_TRUE(after(VK_ESCAPE)) << "playing";
    EXPECT_FALSE(after(VK_ESCAPE)) << "menu again";
    // F1 from the menu opens help, and ESCAPE then leads back to the menu.
    EXPECT_FALSE(after(VK_F1)) << "help";
    EXPECT_FALSE(after(VK_ESCAPE)) << "menu";
    EXPECT_TRUE(after(VK_ESCAPE)) << "playing again";
    ASSERT_TRUE(HeadlessKeyDown(VK_F12));
    ASSERT_FALSE(pass());
    EXPECT_FALSE(HeadlessPointerCaptured()) << "quitting";
}

// Only the horizontal motion turns the player, one degree for each unit, and each motion is used
// by the first pass that reads it.
TEST_F(GameProgramTest, TheMouseTurnsThePlayerByWhatEachReadReports) {
    write_level(1, {LONE_PLAYER});
    ASSERT_TRUE(StartGame());
    key(VK_ESCAPE);
    drain();
    ASSERT_EQ(player().heading, 90);

    HeadlessMoveMouse(10, 5);
    ASSERT_FALSE(pass());
    // (10, 5) turns the player by 10, from 90 to 100; the 5 has no effect on the heading.
    EXPECT_EQ(player().heading, 100);
    ASSERT_FALSE(pass());
    EXPECT_EQ(player().heading, 100) << "each motion is read once";
    HeadlessMoveMouse(-110, 0);
    ASSERT_FALSE(pass());
    // 100 - 110 = -10 wraps round to 350.
    EXPECT_EQ(player().heading, 350);

    HeadlessSetFailures(HEADLESS_FAIL_READ_MOUSE);
    HeadlessMoveMouse(20, 0);
    ASSERT_FALSE(pass());
    // A failed read gives no motion, so the 20 units are not applied.
    EXPECT_EQ(player().heading, 350) << "a failed read turns nothing";
}

}  // namespace
