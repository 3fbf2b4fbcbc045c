// The main loop on a display paced like a real one: input that comes faster
// than the display shows frames must not queue up behind it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game_program_fixture.h"

namespace {

constexpr uint32_t DISPLAY_PERIOD_MS = 16;  // about 60 frames a second
constexpr uint32_t KEY_REPEAT_MS = 30;      // 33 key repeats a second
constexpr uint32_t MOTION_MS = 1;           // a gaming mouse: 1,000 motions a second
constexpr uint32_t FLOOD_MS = 10000;

// Keys the menu does nothing with, taken in turn so that order shows.
constexpr uint32_t KEYS[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_W, VK_A, VK_S, VK_D};
constexpr int KEY_KINDS = sizeof KEYS / sizeof KEYS[0];

struct Flood {
    uint32_t start_ms = 0;
    uint32_t next_key_ms = 0;
    uint32_t next_motion_ms = 0;
    int keys_sent = 0;
    std::vector<uint64_t> key_arrival_frame;  // shown frames when each key came
    std::vector<uint32_t> keys_handled;
    std::vector<uint64_t> key_handled_frame;
    bool queue_full = false;
};

// At every look for messages, the input due by the test clock arrives, in
// the order of its times.
void arrive(void* context) {
    Flood& f = *static_cast<Flood*>(context);
    const uint32_t now = PlatformTickCount();
    const uint32_t end = f.start_ms + FLOOD_MS;
    for (;;) {
        const bool key_due = f.next_key_ms <= now && f.next_key_ms < end;
        const bool motion_due = f.next_motion_ms <= now && f.next_motion_ms < end;
        if (!key_due && !motion_due) return;
        if (key_due && (!motion_due || f.next_key_ms <= f.next_motion_ms)) {
            f.queue_full |= !HeadlessKeyDown(KEYS[f.keys_sent % KEY_KINDS]);
            f.key_arrival_frame.push_back(HeadlessShownFrameCount());
            f.keys_sent += 1;
            f.next_key_ms += KEY_REPEAT_MS;
        } else {
            const uint32_t t = f.next_motion_ms - f.start_ms;
            f.queue_full |= !HeadlessMouseMove(static_cast<int32_t>(20 + t % 600),
                                               static_cast<int32_t>(20 + (t / 7) % 440));
            f.next_motion_ms += MOTION_MS;
        }
    }
}

void handled(const Message& m, void* context) {
    if (m.message != WM_KEYDOWN) return;
    Flood& f = *static_cast<Flood*>(context);
    f.keys_handled.push_back(static_cast<uint32_t>(m.wparam));
    f.key_handled_frame.push_back(HeadlessShownFrameCount());
}

TEST_F(GameProgramTest, KeysKeepUpWithAMouseFloodOnAPacedDisplay) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(world.GameState, MENU);  // the pointer is free: every motion is a message
    HeadlessPaceDisplay(DISPLAY_PERIOD_MS);
    Flood flood;
    flood.start_ms = PlatformTickCount();
    flood.next_key_ms = flood.start_ms;
    flood.next_motion_ms = flood.start_ms;
    HeadlessSetPeekHook(arrive, &flood);
    HeadlessSetDispatchHook(handled, &flood);

    const uint32_t stop = flood.start_ms + FLOOD_MS + 10 * DISPLAY_PERIOD_MS;
    for (int passes = 0; PlatformTickCount() < stop; ++passes) {
        ASSERT_LT(passes, 200000) << "the display's clock stopped";
        ASSERT_FALSE(pass());
    }
    HeadlessSetPeekHook(nullptr, nullptr);
    HeadlessSetDispatchHook(nullptr, nullptr);

    EXPECT_FALSE(flood.queue_full) << "input was refused: the queue filled up";
    EXPECT_EQ(flood.keys_sent, static_cast<int>(FLOOD_MS / KEY_REPEAT_MS) + 1);
    ASSERT_EQ(flood.keys_handled.size(), static_cast<size_t>(flood.keys_sent)) << "a key was lost";
    uint64_t worst = 0;
    for (int i = 0; i < flood.keys_sent; ++i) {
        ASSERT_EQ(flood.keys_handled[i], KEYS[i % KEY_KINDS]) << "key " << i << " out of order";
        const uint64_t late = flood.key_handled_frame[i] - flood.key_arrival_frame[i];
        if (late > worst) worst = late;
    }
    EXPECT_LE(worst, 2u) << "frames between a key's arrival and its handling, at the worst";
    // The display still showed a frame every period.
    EXPECT_GE(HeadlessShownFrameCount(), FLOOD_MS / DISPLAY_PERIOD_MS);
    GameShutdown();
}

}  // namespace
