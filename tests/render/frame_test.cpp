/*
 * Tests ComposeFrame, which takes a frame buffer and a mouse turn, adds the turn to the player's
 * heading and draws the screen for the current GameState, returning 0 and touching nothing once
 * quit_requested is set, and 1 otherwise. The RenderTest fixture supplies the buffer and the pixel
 * and text probes; SetUp places one player and one bot in the PLAYING state. The last test
 * composes frames while a thread changes the world under world_mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "flow/compose_frame.h"
#include "flow/program_state.h"
#include "render/cp1251.h"
#include "render/frame.h"
#include "render/view.h"
#include "render_fixture.h"

namespace {

constexpr uint16_t WHITE = 0xFFFF;
constexpr uint16_t PORTAL = 0x03FF;

class ComposeTest : public RenderTest {
protected:
    // Player 0 has size 12, so hit points read hp=5; with last_actor 1 the bot is still in play,
    // which keeps the portal hidden.
    void SetUp() override {
        RenderTest::SetUp();
        world.GameState = PLAYING;
        world.player_index = 0;
        world.last_actor = 1;
        world.last_wall = -1;
        place_actor(0, 320, 240, 0, 0, 12);
        place_actor(1, 320, 100, 180, 0, 10);  // 140 straight ahead, facing the player
        world.portal = Rect{300, 300, 340, 320};
    }
    // White pixels in the rows of the hit-point line.
    int white_in_hit_point_rows() const {
        int n = 0;
        // Rows 21..36 are the 16 glyph rows of the line drawn at y 21, and 120 columns cover its
        // text.
        for (int y = 21; y < 37; ++y)
            for (int x = 0; x < 120; ++x) n += pixel(x, y) == WHITE;
        return n;
    }
};

TEST_F(ComposeTest, OnceQuitIsRequestedNothingHappens) {
    // 0x5A in every byte shows any write, even a black one.
    std::fill(frame_.begin(), frame_.end(), 0x5A);
    quit_requested = 1;
    EXPECT_EQ(ComposeFrame(frame(), 25), 0);
    EXPECT_EQ(world.actors[0].heading, 0);
    for (uint8_t b : frame_) ASSERT_EQ(b, 0x5A);
}

TEST_F(ComposeTest, OtherStatesShowBlackAndStillTurnThePlayer) {
    for (int32_t state : {LOAD_FAILED, 5, 7, -1}) {
        std::fill(frame_.begin(), frame_.end(), 0x5A);
        world.GameState = state;
        world.actors[0].heading = 10;
        // Heading 10 plus a turn of 5 gives 15 in every one of these states, while the frame stays
        // black.
        EXPECT_EQ(ComposeFrame(frame(), 5), 1);
        EXPECT_EQ(lit_pixels(), 0) << state;
        EXPECT_EQ(world.actors[0].heading, 15) << state;
    }
}

TEST_F(ComposeTest, MouseTurnsThePlayerBackIntoOneTurn) {
    const struct {
        int32_t heading, dx, result;
    } cases[] = {
        {355, 10, 5}, {3, -5, 358}, {0, 0, 0}, {359, 1, 0}, {0, -1, 359},
        {100, 720, 460},   // one turn off, no more
        {10, -400, -30},
    };
    // The sum is brought back by 360 once at most: 355 + 10 = 365 gives 5 and 3 - 5 = -2 gives
    // 358, but 820 only comes down to 460 and -390 only up to -30.
    for (const auto& c : cases) {
        world.actors[0].heading = c.heading;
        ComposeFrame(frame(), c.dx);
        EXPECT_EQ(world.actors[0].heading, c.result) << c.heading << " + " << c.dx;
    }
}

TEST_F(ComposeTest, HitPointsAreTheSizeAboveSeven) {
    const struct {
        uint32_t size;
        const char* line;
    } cases[] = {{12, "hp=5"}, {7, "hp=0"}, {25, "hp=18"}, {6, nullptr}};
    // Hit points are size - 7: 12 gives 5, 25 gives 18, 7 gives 0, and size 6 would give -1 and
    // draws no line.
    for (const auto& c : cases) {
        world.actors[0].size = c.size;
        ComposeFrame(frame(), 0);
        if (c.line != nullptr) {
            EXPECT_TRUE(shows_text(1, 21, c.line, WHITE)) << c.size;
            EXPECT_EQ(white_in_hit_point_rows(), ink(c.line)) << c.size;
        } else {
            EXPECT_EQ(white_in_hit_point_rows(), 0) << c.size;
        }
    }
}

TEST_F(ComposeTest, NoHitPointsOnTheOtherScreens) {
    world.GameState = DESTROYED;
    ComposeFrame(frame(), 0);
    EXPECT_EQ(white_in_hit_point_rows(), 0);
}

TEST_F(ComposeTest, PortalAndNoticeOnlyWhenOnlyThePlayerIsLeft) {
    ComposeFrame(frame(), 0);
    EXPECT_EQ(pixels_of(PORTAL), 0);

    world.last_actor = 0;
    ComposeFrame(frame(), 0);
    const std::string notice = cp1251("Уровень очищен! следуйте дальше").c_str();
    EXPECT_TRUE(shows_text(100, 61, notice, PORTAL));
    const Rect& p = world.portal;  // behind the player, drawn in the view
    for (const Point corner : {Point{p.left, p.top}, Point{p.right, p.top}, Point{p.left, p.bottom}, Point{p.right, p.bottom}}) {
        const Point at = ViewPoint(corner.x, corner.y, 0);
        EXPECT_EQ(pixel(at.x, at.y), PORTAL) << corner.x << "," << corner.y;
    }
    // The portal is 40 wide and 20 tall, so its outline adds at least 2 * 40 + 2 * 20 = 120 pixels
    // to the notice's ink.
    EXPECT_GE(pixels_of(PORTAL), ink(notice) + 2 * 40 + 2 * 20);
}

TEST_F(ComposeTest, BodiesHeadingLinesAndShots) {
    world.actors[1].view_dy = 60;  // the bot's heading line, towards the player
    ComposeFrame(frame(), 0);
    const auto at = [this](int32_t x, int32_t y) {
        const Point p = ViewPoint(x, y, world.actors[0].heading);
        return pixel(p.x, p.y);
    };
    // 0x07FF is the player's body and 0x8410 the bot's; with view_dy 60 the 0xF800 heading line
    // runs from 320,100 to 320,160.
    EXPECT_EQ(at(320, 228), 0x07FF);  // the player's top corner
    EXPECT_EQ(at(310, 100), 0x8410);  // the bot's left corner, 140 ahead
    EXPECT_EQ(at(320, 100), 0xF800);  // the bot's heading line, from its centre
    EXPECT_EQ(at(320, 160), 0xF800);  // to its end
    EXPECT_EQ(pixels_of(WHITE), ink("hp=5"));  // no shot

    world.actors[0].shot_visible = 1;  // the player's shot, 200 to the right
    world.actors[0].shot_x = 520;
    world.actors[0].shot_y = 240;
    ComposeFrame(frame(), 0);
    EXPECT_EQ(at(520, 240), WHITE);
    // 201 is the count of x from 320 to 520 inclusive.
    EXPECT_EQ(pixels_of(WHITE), ink("hp=5") + 201);  // over the body, which is drawn first
}

// The timer thread changes the world while frames are composed: the
// composition holds the world lock, so it sees whole changes only.
TEST_F(ComposeTest, ComposesBesideATickThatChangesTheWorld) {
    std::atomic<bool> stop{false};
    std::thread tick([&] {
        int n = 0;
        while (!stop.load()) {
            const std::lock_guard<std::recursive_mutex> lock(world_mutex);
            world.last_actor = 1 - world.last_actor;
            world.actors[1].x = 100 + n % 400;
            world.GameState = (++n % 3 == 0) ? MENU : PLAYING;
            world.menu_step_pending = 1;
        }
    });
    // Each of the 200 frames turns the player by 1, whatever state the tick left, so the heading
    // ends at 200, within one turn.
    for (int i = 0; i < 200; ++i) ComposeFrame(frame(), 1);
    stop = true;
    tick.join();
    EXPECT_EQ(world.actors[0].heading, 200);
}

}  // namespace
