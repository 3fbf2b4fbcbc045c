#include <gtest/gtest.h>

#include "flow/buttons.h"
#include "flow/compose_frame.h"
#include "flow/program_state.h"
#include "game_window_fixture.h"
#include "render/button_look.h"
#include "sim/tick.h"

namespace {

// A pixel of each button's face that its caption never covers.
struct FacePoint {
    int x, y;
};
constexpr FacePoint NEW_GAME_FACE = {249, 89};
constexpr FacePoint CONTINUE_FACE = {249, 59};
constexpr FacePoint HELP_FACE = {199, 119};
constexpr FacePoint YES_FACE = {299, 179};

class MenuButtons : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        write_lone_player_level(0);
        write_lone_player_level(1);
        open_game();
    }
    uint16_t face(FacePoint p) const { return pixel(p.x, p.y); }
    static int32_t highlighted(int b) { return world.buttons[b - 1].highlighted; }
    // A game under way: new game, then on to level 1 and back to the menu.
    void game_in_progress() {
        click_button(5);
        key(VK_ESCAPE);
        ASSERT_EQ(world.GameState, PLAYING);
        key(VK_ESCAPE);
        ASSERT_EQ(world.GameState, MENU);
    }
};

TEST_F(MenuButtons, HighlightFollowsThePointerOnItsOwnScreen) {
    const struct {
        int32_t state, x, y;
        int lit;  // 0: none
    } cases[] = {
        {MENU, 150, 110, 1},  {MENU, 100, 100, 1}, {MENU, 200, 120, 1},  // edges count
        {MENU, 150, 80, 5},   {MENU, 150, 50, 6},  // disabled Continue lights too
        {MENU, 201, 120, 0},  {MENU, 500, 460, 0},  // Back belongs to the help page
        {HELP, 500, 460, 3},  {HELP, 150, 110, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        world.GameState = c.state;
        move_to(c.x, c.y);
        for (int b = 1; b <= 6; ++b) EXPECT_EQ(highlighted(b), b == c.lit ? 1 : 0) << "button " << b;
    }
    // During play the pointer lights nothing and leaves the flags be.
    world.GameState = MENU;
    move_to(150, 110);
    world.GameState = PLAYING;
    move_to(150, 80);
    EXPECT_EQ(highlighted(1), 1);
    EXPECT_EQ(highlighted(5), 0);
}

TEST_F(MenuButtons, HelpBackAndIntro) {
    click_button(4);  // the intro does nothing
    EXPECT_EQ(world.GameState, MENU);
    click_button(1);
    EXPECT_EQ(world.GameState, HELP);
    click_button(4);  // not on this screen
    EXPECT_EQ(world.GameState, HELP);
    click_button(3);
    EXPECT_EQ(world.GameState, MENU);
    click_button(3);  // not on this screen
    EXPECT_EQ(world.GameState, MENU);
}

TEST_F(MenuButtons, TheConfirmationHoldsTheListAndDrawsItBlack) {
    compose();
    EXPECT_EQ(face(NEW_GAME_FACE), BUTTON_FACE);
    EXPECT_EQ(face(CONTINUE_FACE), BUTTON_FACE_DISABLED);

    move_to(150, 140);  // over Exit
    click_button(2);
    EXPECT_EQ(world.confirm_open, 1);
    EXPECT_EQ(world.saved_continue_disabled, 1);
    for (int b = 1; b <= 6; ++b) EXPECT_EQ(world.buttons[b - 1].disabled, 1) << b;
    compose();
    EXPECT_EQ(face(NEW_GAME_FACE), BUTTON_FACE_DISABLED);
    EXPECT_EQ(face(HELP_FACE), BUTTON_FACE_DISABLED);

    click_button(5);
    click_button(1);
    EXPECT_EQ(world.GameState, MENU) << "list clicks do nothing while it is open";
    EXPECT_TRUE(log_lines().empty());

    // Only YES and NO light up; the list keeps its flags.
    move_to(150, 110);
    EXPECT_EQ(highlighted(1), 0);
    EXPECT_EQ(highlighted(2), 1);
    move_to(250, 170);
    EXPECT_EQ(highlighted(7), 1);
    EXPECT_EQ(highlighted(8), 0);
    compose();
    EXPECT_EQ(face(YES_FACE), BUTTON_FACE_HIGHLIGHTED);
    move_to(400, 170);
    EXPECT_EQ(highlighted(7), 0);
    EXPECT_EQ(highlighted(8), 1);
}

// NO gives Continue back the flag it had when the confirmation opened.
TEST_F(MenuButtons, NoRestoresTheSavedContinueFlag) {
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "a game under way" : "no game yet");
        if (playing) game_in_progress();
        const int32_t before = continue_disabled();
        EXPECT_EQ(before, playing ? 0 : 1);
        click_button(2);
        click_button(8);
        EXPECT_EQ(world.confirm_open, 0);
        EXPECT_EQ(continue_disabled(), before);
        for (int b = 1; b <= 5; ++b) EXPECT_EQ(world.buttons[b - 1].disabled, 0) << b;
        compose();
        EXPECT_EQ(face(NEW_GAME_FACE), BUTTON_FACE);
        click_button(6);
        EXPECT_EQ(world.GameState, playing ? PLAYING : MENU);
    }
}

TEST_F(MenuButtons, YesQuits) {
    click_button(2);
    ASSERT_TRUE(HeadlessLeftButtonDown(250, 170));
    int32_t code = -1;
    EXPECT_TRUE(HeadlessDispatchWaiting(&code)) << "YES, WM_CLOSE, WM_DESTROY, quit";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(HeadlessWindow(), nullptr);
    EXPECT_EQ(ComposeFrame(frame_.data(), 0), 0) << "no frame once quitting";
}

// The keyboard is not held by the confirmation.
TEST_F(MenuButtons, KeysActWhileTheConfirmationIsOpen) {
    click_button(2);
    key(VK_F1);
    EXPECT_EQ(world.GameState, HELP);
    click_button(3);  // drawn black, yet it works
    EXPECT_EQ(world.GameState, MENU);
    EXPECT_EQ(world.confirm_open, 1);
    key(VK_ESCAPE);
    EXPECT_EQ(world.GameState, PLAYING);
    EXPECT_EQ(world.level, 1);
}

// A player destroyed while the confirmation stood open must not be continued
// once NO closes it.
TEST_F(MenuButtons, ContinueStaysOffForAPlayerDestroyedMeanwhile) {
    game_in_progress();
    ASSERT_NE(PlatformStartTimer(TICK_PERIOD_MS, tick_resolution_ms, SimulationTick, 0), 0u);
    click_button(2);
    EXPECT_EQ(world.saved_continue_disabled, 0);
    key(VK_ESCAPE);
    ASSERT_EQ(world.GameState, PLAYING);
    player().size = 6;
    ASSERT_TRUE(HeadlessFireTimer());
    ASSERT_EQ(world.GameState, DESTROYED);
    key(VK_ESCAPE);
    click_button(8);
    EXPECT_EQ(world.confirm_open, 0);
    EXPECT_EQ(continue_disabled(), 1);
    click_button(6);
    EXPECT_EQ(world.GameState, MENU);
}

// The same holds when the game ends or a load fails behind the confirmation.
TEST_F(MenuButtons, ContinueStaysOffAfterAFailedLoadMeanwhile) {
    std::filesystem::remove("level1.dat");
    click_button(5);
    ASSERT_EQ(continue_disabled(), 0);
    world.GameState = MENU;
    click_button(2);
    key(VK_ESCAPE);  // resume_state 0 and level 0: level 1 is loaded, and fails
    ASSERT_EQ(world.GameState, LOAD_FAILED);
    key(VK_ESCAPE);
    click_button(8);
    EXPECT_EQ(continue_disabled(), 1);
}

}  // namespace
