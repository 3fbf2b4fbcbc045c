// The window procedure beside a real timer thread running the tick, as in the
// game: the two meet only under the world lock.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "game_window_fixture.h"
#include "flow/compose_frame.h"
#include "sim/tick.h"

namespace {

using Clock = std::chrono::steady_clock;

class FlowWithTicks : public GameWindowTest {
protected:
    // Runs the main loop's part (messages, frames) until done() holds under
    // the lock, or a few seconds have passed; false then.
    template <typename Done>
    bool run_until(Done done) {
        const auto give_up = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < give_up) {
            dispatch();
            ComposeFrame(frame_.data(), 0);
            {
                const std::lock_guard<std::recursive_mutex> lock(world_mutex);
                if (done()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    template <typename Read>
    static int32_t locked(Read read) {
        const std::lock_guard<std::recursive_mutex> lock(world_mutex);
        return read();
    }
};

TEST_F(FlowWithTicks, PlayerDrivesAndMenuStopsTheWorld) {
    // The player faces up in open ground (the heading carried from level 0);
    // a bot stands still far away.
    write_lone_player_level(0, {100, 240, 0, 0, 12, 150});
    write_level(1, level_lines(0, {{320, 400, 0, 0, 12, 100}, {600, 50, 180, 0, 10, 50}}));
    open_game();
    HeadlessUseRealTimer(true);
    ASSERT_NE(PlatformStartTimer(2, 1, SimulationTick, 0), 0u);

    click_button(5);
    key(VK_ESCAPE);
    ASSERT_EQ(locked([] { return world.GameState; }), PLAYING);
    const int32_t start_y = locked([] { return player().y; });

    ASSERT_TRUE(HeadlessKeyDown(VK_W));
    ASSERT_TRUE(run_until([&] { return player().y <= start_y - 50; })) << "forward, ten pixels a tick";
    ASSERT_TRUE(HeadlessKeyUp(VK_W));
    ASSERT_TRUE(HeadlessLeftButtonDown(320, 240));
    ASSERT_TRUE(run_until([&] { return world.actors[0].fire_cooldown > 0; })) << "the held button fires";
    ASSERT_TRUE(HeadlessLeftButtonUp(320, 240));
    ASSERT_TRUE(HeadlessKeyDown(VK_ESCAPE));
    ASSERT_TRUE(run_until([] { return world.GameState == MENU; }));

    // In the menu the tick moves no actor, whatever the keys say; it counts
    // the menu's animation on instead.
    const int32_t menu_y = locked([] {
        world.move_keys = 1;
        return player().y;
    });
    const int32_t counter = locked([] { return world.menu_anim_counter; });
    ASSERT_TRUE(run_until([&] { return world.menu_anim_counter != counter; }));
    EXPECT_EQ(locked([] { return player().y; }), menu_y);
}

}  // namespace
