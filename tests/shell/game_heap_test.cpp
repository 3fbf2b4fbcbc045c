// The program's use of the heap: nothing at all while it runs (its blocks
// are made at start-up), and nothing left behind once it has shut down.
// Every allocation of this test program is counted (support/heap_counter).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_program_fixture.h"
#include "shell/session_record.h"
#include "support/heap_counter.h"

namespace {

class GameHeapTest : public GameProgramTest {
protected:
    // A tick of the hand-driven timer, then a frame.
    static void play(int ticks) {
        for (int n = 0; n < ticks; ++n) {
            ASSERT_TRUE(HeadlessFireTimer());
            ASSERT_FALSE(pass());
        }
    }
    // Ticks until the state is reached, at most limit of them.
    static bool play_until(int32_t state, int limit) {
        for (int n = 0; n < limit && world.GameState != state; ++n) {
            if (!HeadlessFireTimer() || pass()) return false;
        }
        return world.GameState == state;
    }
    static void press(uint32_t vk) {
        key(vk);
        drain();
    }
    static void click_and_handle(int button) {
        click_button(button);
        drain();
    }

    // The opening page, a fight in the open with bots that see the player
    // and one that wanders, and a trap where three bots shoot at once.
    static void write_levels() {
        write_level(0, {{320, 240, 0, 0, 20, 150}});
        write_level(1, {{320, 420, 0, 0, 30, 200},
                        {320, 250, 180, 0, 12, 200},
                        {180, 330, 90, 0, 12, 200},
                        {560, 60, 270, 4, 10, 40},
                        {80, 60, 90, 4, 10, 40}},
                    {290, 20, 350, 80});
        write_level(2, {{320, 240, 0, 0, 20, 150},
                        {320, 120, 180, 0, 20, 250},
                        {200, 240, 90, 0, 20, 250},
                        {440, 240, 270, 0, 20, 250}},
                    {600, 20, 630, 60});
    }
};

// A quit scripted into a whole run: a stand-in user at every peek.
struct QuitScript {
    bool by_confirmation;
    int peeks = 0;
};

void quit_script_step(void* context) {
    auto* script = static_cast<QuitScript*>(context);
    const int peek = ++script->peeks;
    HeadlessFireTimer();
    if (peek == 3) HeadlessKeyDown(VK_ESCAPE);  // play level 1 a little
    if (peek == 30) HeadlessKeyDown(VK_ESCAPE);  // and back to the menu
    if (!script->by_confirmation && peek == 40) HeadlessKeyDown(VK_F12);
    if (script->by_confirmation && peek == 40) HeadlessLeftButtonDown(150, 140);  // "Exit"
    if (script->by_confirmation && peek == 45) HeadlessLeftButtonDown(265, 170);  // YES
}

TEST_F(GameHeapTest, TheWholeProgramGivesBackEveryBlockOnBothWaysOut) {
    write_levels();
    for (bool by_confirmation : {false, true}) {
        forget_run();
        QuitScript script{by_confirmation};
        const HeapCounts before = heap_counts();
        HeadlessSetPeekHook(quit_script_step, &script);
        const int32_t code = RunGame();
        // The help text lives in the world until the end of the process;
        // letting the world go gives it back.
        reset_world();
        const HeapCounts after = heap_counts();
        EXPECT_TRUE(no_unreachable_blocks());

        EXPECT_EQ(code, 0) << "by confirmation: " << by_confirmation;
        EXPECT_GT(script.peeks, 40) << "the quit came from the script";
        EXPECT_GT(after.allocations, before.allocations) << "the counting works";
        EXPECT_EQ(after.live, before.live) << "by confirmation: " << by_confirmation;
        const std::vector<std::string> lines = log_lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "all deleted, closing log");
        EXPECT_EQ(lines.back(), "theend");
    }
}

// Recorded or not: recording writes its file as play goes, from memory
// made at start, through an unbuffered file.
TEST_F(GameHeapTest, PlayingAllocatesNothing) {
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "not recorded");
        forget_run();
        write_levels();
        if (recorded) {
            ASSERT_TRUE(StartSessionRecording("session.replay"));
        }
        ASSERT_TRUE(StartGame());
        ASSERT_FALSE(pass());  // the first frame, with its log line
        const HeapCounts start = heap_counts();

        // The menu's animation, the buttons lighting up under the pointer, the
        // help page and its scrolling.
        play(60);
        for (int y = 60; y < 200; y += 7) ASSERT_TRUE(HeadlessMouseMove(150, y));
        play(20);
        press(VK_F1);
        for (int n = 0; n < 5; ++n) ASSERT_TRUE(HeadlessWheel(-WHEEL_NOTCH, 320, 240));
        press(VK_DOWN);
        press(VK_UP);
        play(10);
        press(VK_ESCAPE);

        // Level 1: the bots that see the player turn and fire, the far ones
        // wander; the player drives, turns by mouse and keys and fires back.
        press(VK_ESCAPE);
        ASSERT_EQ(world.GameState, PLAYING);
        ASSERT_TRUE(HeadlessLeftButtonDown(320, 240));
        play(40);
        // From here on shots no longer hurt the player; the bots keep firing.
        press(VK_F3);
        play(60);
        ASSERT_TRUE(HeadlessKeyDown(VK_A));
        for (int n = 0; n < 20; ++n) {
            HeadlessMoveMouse(n % 2 == 0 ? 7 : -7, 0);
            play(1);
        }
        ASSERT_TRUE(HeadlessKeyUp(VK_A));
        press(VK_LEFT);
        press(VK_RIGHT);
        play(60);
        ASSERT_TRUE(HeadlessLeftButtonUp(320, 240));
        ASSERT_EQ(world.GameState, PLAYING) << "the player survived the fight";
        // Cheating to its end: every bot shrinks away, the player jumps into
        // the portal.
        for (int n = 0; n < 20; ++n) {
            press(VK_F6);
            play(1);
        }
        ASSERT_EQ(world.last_actor, 0);
        press(VK_F7);
        ASSERT_TRUE(play_until(LEVEL_DONE, 5));
        play(10);

        // Level 2, without the cheat: three bots shoot the player down.
        press(VK_ESCAPE);
        ASSERT_EQ(world.level, 2);
        press(VK_F3);
        ASSERT_EQ(world.cheat_mode, 0);
        ASSERT_TRUE(play_until(DESTROYED, 1500));
        play(10);
        press(VK_ESCAPE);

        // A new game from its opening page, on to level 1, back to the menu;
        // the quit confirmation opened and closed.
        click_and_handle(5);
        ASSERT_EQ(world.GameState, LEVEL_DONE);
        play(10);
        press(VK_ESCAPE);
        ASSERT_EQ(world.GameState, PLAYING);
        play(30);
        press(VK_ESCAPE);
        click_and_handle(2);
        play(10);
        click_and_handle(8);
        play(20);

        const HeapCounts end = heap_counts();
        EXPECT_EQ(end.allocations, start.allocations);
        EXPECT_GT(HeadlessShownFrameCount(), 400u);
        const std::vector<std::string> lines = log_lines();
        for (const char* line : {"debug, where? level=1, x=320, y=420", "debug, next level=2, x=320, y=240",
                                 "debug, new level=0, x=320, y=240"}) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }

        key(VK_F12);
        int32_t code = -1;
        ASSERT_GT(passes_until_quit(20, &code), 0);
        GameShutdown();
        if (recorded) {
            EXPECT_TRUE(FinishSessionRecording());
            EXPECT_GT(std::filesystem::file_size("session.replay"), 4000u) << "the session was recorded";
        }
    }
}

}  // namespace
