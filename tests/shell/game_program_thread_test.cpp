// The whole program on the headless back end with its real timer: the tick
// on its own thread beside the main loop for a few seconds of real time,
// driven by a scripted user, and the same recorded. Run under
// ThreadSanitizer (label threads).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "game_program_fixture.h"
#include "shell/session_record.h"
#include "sim/replay.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the user does, by the time since its step before; and what it saw.
struct TimedScript {
    Clock::time_point step_start{};
    int step = 0;
    int menu_ticks_seen = 0;
    int32_t last_menu_counter = -1;
    int32_t start_y = 0;
};

void timed_user(void* context) {
    auto* s = static_cast<TimedScript*>(context);
    const auto now = Clock::now();
    if (s->step == 0) {
        s->step_start = now;
        s->step = 1;
    }
    // Times count from the step before, so that a slow start or a busy
    // machine shortens no phase of the script.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - s->step_start).count();
    {
        // The menu's animation counter moves by one with every tick in the
        // menu, from 0 to 50 and round again; a slow pass may see several
        // ticks at once.
        const std::lock_guard<std::recursive_mutex> lock(world_mutex);
        if (world.GameState == MENU && world.menu_anim_counter != s->last_menu_counter) {
            if (s->last_menu_counter >= 0) {
                s->menu_ticks_seen += (world.menu_anim_counter - s->last_menu_counter + 51) % 51;
            }
            s->last_menu_counter = world.menu_anim_counter;
        }
    }
    switch (s->step) {
        case 1:
            // In the menu until the timer has moved it on a few times (or
            // long enough that it plainly does not).
            if (s->menu_ticks_seen < 8 && ms < 5000) return;
            HeadlessKeyDown(VK_ESCAPE);  // level 1
            break;
        case 2: {
            const std::lock_guard<std::recursive_mutex> lock(world_mutex);
            if (world.GameState != PLAYING) return;
            s->start_y = world.actors[world.player_index].y;
            HeadlessKeyDown(VK_UP);
            HeadlessLeftButtonDown(320, 240);
            break;
        }
        case 3:
            if (ms < 1000) return;
            HeadlessMoveMouse(5, 0);
            HeadlessKeyUp(VK_UP);
            HeadlessLeftButtonUp(320, 240);
            HeadlessKeyDown(VK_ESCAPE);  // to the menu
            break;
        case 4:
            if (ms < 600) return;
            HeadlessKeyDown(VK_ESCAPE);  // and back
            break;
        case 5:
            if (ms < 600) return;
            HeadlessKeyDown(VK_F12);
            break;
        default: return;
    }
    s->step += 1;
    s->step_start = now;
}

class RealTimerTest : public GameProgramTest {
protected:
    // The script's game, run to its end beside the real timer.
    void run_script() {
        write_level(1, {{320, 420, 0, 0, 12, 150}, {560, 60, 270, 4, 10, 40}});
        HeadlessUseRealTimer(true);
        TimedScript script;
        HeadlessSetPeekHook(timed_user, &script);

        EXPECT_EQ(RunGame(), 0);

        EXPECT_EQ(script.step, 6) << "the script ran to its end";
        EXPECT_GE(script.menu_ticks_seen, 5) << "the timer drove the menu's animation";
        EXPECT_LE(world.actors[world.player_index].y, script.start_y - 50) << "the tick drove the player";
        const std::vector<std::string> lines = log_lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "debug, where? level=1, x=320, y=420"), lines.end());
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "all deleted, closing log");
        EXPECT_EQ(lines.back(), "theend");
        EXPECT_FALSE(HeadlessTimerRunning());
    }
};

TEST_F(RealTimerTest, RunsBesideTheRealTimerForSeconds) { run_script(); }

// The recorded commands in place of the plug-in, for a replay.
int32_t BOT_CALL replayed_bot(int32_t, int32_t, int32_t, uint32_t, int32_t, const BotWall*, int32_t* command,
                              uint8_t*) {
    replay_next_command(*command);
    return 0;
}

// Recorded as arena --record does, the file written from the timer's
// thread while the main thread draws: it replays to a match.
TEST_F(RealTimerTest, RecordsBesideTheRealTimer) {
    const std::string file = dir_.path() + "/session.replay";
    ASSERT_TRUE(StartSessionRecording(file.c_str()));
    run_script();
    ASSERT_TRUE(FinishSessionRecording());

    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bot_move_function = replayed_bot;
    const ReplayOutcome outcome = replay_run(bytes.data(), bytes.size(), nullptr, nullptr);
    EXPECT_EQ(outcome.verdict, ReplayVerdict::Matches) << outcome.message;
    EXPECT_FALSE(outcome.cut);
    EXPECT_GE(outcome.ticks, 20) << "a second of play at least";
}

}  // namespace
