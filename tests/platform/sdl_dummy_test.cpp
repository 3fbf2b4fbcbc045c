// The SDL2 back end without any display server (SDL's dummy video driver):
// SDL events are pushed by hand and the messages, mouse state and surface
// the layer makes of them are checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl2/backend.h"

namespace {

constexpr int32_t FRAME_WIDTH = 640;
constexpr int32_t FRAME_HEIGHT = 480;
// The dummy driver's desktop is 1024 x 768: the frame sits at scale 1 in the
// middle, with bars around it.
constexpr int32_t FRAME_LEFT = (1024 - FRAME_WIDTH) / 2;
// (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144. Mouse positions in window pixels minus these
// give frame pixels.
constexpr int32_t FRAME_TOP = (768 - FRAME_HEIGHT) / 2;

std::vector<Message> received;  // what the procedure was handed, in order
// What the procedure answers to WM_CREATE; -1 refuses the window.
intptr_t create_result = 0;

// Behaves as the game does: F12 asks the window to close, its destruction
// posts the quit message, everything goes on to the default procedure.
intptr_t recording_procedure(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    received.push_back(Message{window, message, wparam, lparam});
    if (message == WM_CREATE) return create_result;
    // The close is posted, not sent, so it reaches the procedure on a later dispatch, after the
    // F12 message itself.
    if (message == WM_KEYDOWN && wparam == VK_F12) PlatformPostMessage(window, WM_CLOSE, 0, 0);
    if (message == WM_DESTROY) PlatformPostQuitMessage(0);
    return PlatformDefaultProcedure(window, message, wparam, lparam);
}

// Events go into SDL's own queue; the tests see the layer's messages made from them only when they
// peek.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// Sets both the scancode and the key symbol SDL maps it to, as a keyboard event carries both;
// repeat 1 marks an auto-repeat.
void push_key(uint32_t type, SDL_Scancode scancode, uint16_t mod = KMOD_NONE, uint8_t repeat = 0) {
    SDL_Event event{};
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    push(event);
}

// x and y are window pixels; xrel and yrel are the relative motion that PlatformReadMouse adds up.
void push_motion(int32_t window_x, int32_t window_y, int32_t xrel, int32_t yrel) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(sdl_backend.window.sdl);
    event.motion.x = window_x;
    event.motion.y = window_y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    push(event);
}

void push_button(uint32_t type, uint8_t button, int32_t window_x, int32_t window_y) {
    SDL_Event event{};
    event.button.type = type;
    event.button.windowID = SDL_GetWindowID(sdl_backend.window.sdl);
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = window_x;
    event.button.y = window_y;
    push(event);
}

// direction tells whether the device reports its wheel counts flipped.
void push_wheel(int32_t y, uint32_t direction) {
    SDL_Event event{};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(sdl_backend.window.sdl);
    event.wheel.y = y;
    event.wheel.direction = direction;
    push(event);
}

// Only the type is set, for events whose other fields these tests do not need, such as SDL_QUIT
// and the render resets.
void push_plain(uint32_t type) {
    SDL_Event event{};
    event.type = type;
    push(event);
}

// Everything waiting, taken off the queue (without dispatching).
std::vector<Message> take_all() {
    // Peeking does not dispatch, so the recording procedure sees none of these.
    std::vector<Message> taken;
    Message message;
    while (PlatformPeekMessage(&message)) taken.push_back(message);
    return taken;
}

class SdlDummyTest : public ::testing::Test {
protected:
    // Forces SDL's dummy video driver and hides any display server, so the tests run on a machine
    // with no screen.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }

    // Each test starts from the full set-up: window, 16-bit mode, surface and mouse. Messages
    // brought by the window's appearance are discarded, so each test sees only its own.
    void SetUp() override {
        received.clear();
        create_result = 0;
        window = PlatformCreateWindow("zorv_dev", "probe title", 0, 0, FRAME_WIDTH, FRAME_HEIGHT,
                                      recording_procedure);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(PlatformSetDisplayMode(window, FRAME_WIDTH, FRAME_HEIGHT, 16));
        ASSERT_TRUE(PlatformCreatePrimarySurface());
        ASSERT_TRUE(PlatformOpenMouse(window));
        take_all();  // what the window's appearance brought
        received.clear();
    }

    void TearDown() override {
        // A window still alive is closed through the default procedure, which destroys it. Once
        // the queue is emptied and the mouse and display are released, SDL's video must have been
        // shut down.
        if (sdl_backend.window.alive) PlatformDefaultProcedure(window, WM_CLOSE, 0, 0);
        take_all();
        PlatformCloseMouse();
        PlatformReleaseDisplay();
        EXPECT_FALSE(sdl_backend.video_started) << "SDL is given back once everything is released";
    }

    WindowHandle window = nullptr;
};

TEST_F(SdlDummyTest, TheWindowIsBorderlessFullScreenWithItsTitleAndHadItsCreationMessage) {
    const Uint32 flags = SDL_GetWindowFlags(sdl_backend.window.sdl);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    EXPECT_STREQ(SDL_GetWindowTitle(sdl_backend.window.sdl), "probe title");
    // A second window is refused while the one window lives.
    EXPECT_EQ(PlatformCreateWindow("zorv_dev", "t", 0, 0, 640, 480, recording_procedure), nullptr);
}

// Runs outside the fixture so the window can be refused. A -1 answer makes the layer follow
// WM_CREATE with WM_DESTROY, return null and stop SDL video. Closing an accepted window also stops
// SDL video and leaves WM_QUIT waiting.
TEST(SdlDummyCreateTest, WmCreateReachesTheProcedureBeforeCreationReturnsAndMayRefuseIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    received.clear();
    create_result = -1;
    EXPECT_EQ(PlatformCreateWindow("zorv_dev", "t", 0, 0, 640, 480, recording_procedure), nullptr);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, WM_CREATE);
    EXPECT_EQ(received[1].message, WM_DESTROY);
    EXPECT_FALSE(sdl_backend.video_started);

    received.clear();
    create_result = 0;
    WindowHandle window = PlatformCreateWindow("zorv_dev", "t", 0, 0, 640, 480, recording_procedure);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_CREATE);
    EXPECT_EQ(received[0].window, window);
    PlatformDefaultProcedure(window, WM_CLOSE, 0, 0);
    Message quit;
    ASSERT_TRUE(PlatformPeekMessage(&quit));
    EXPECT_EQ(quit.message, WM_QUIT);
    EXPECT_FALSE(sdl_backend.video_started);
}

// Each key is pressed, auto-repeated and released. A mapped key gives two WM_KEYDOWN and one
// WM_KEYUP carrying its virtual-key code; an unmapped key gives nothing. Codes without a named
// constant are plain values, such as 0x5A for Z.
TEST_F(SdlDummyTest, KeysBecomeKeyMessagesWithTheirVirtualKeyCodes) {
    struct Case {
        SDL_Scancode scancode;
        uint32_t code;  // 0: not passed on
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE}, {SDL_SCANCODE_LEFT, VK_LEFT},   {SDL_SCANCODE_UP, VK_UP},
        {SDL_SCANCODE_RIGHT, VK_RIGHT},   {SDL_SCANCODE_DOWN, VK_DOWN},   {SDL_SCANCODE_A, VK_A},
        {SDL_SCANCODE_D, VK_D},           {SDL_SCANCODE_S, VK_S},         {SDL_SCANCODE_W, VK_W},
        {SDL_SCANCODE_F1, VK_F1},         {SDL_SCANCODE_F3, VK_F3},       {SDL_SCANCODE_F6, VK_F6},
        {SDL_SCANCODE_F7, VK_F7},         {SDL_SCANCODE_F11, VK_F11},     {SDL_SCANCODE_Z, 0x5A},
        // Keys a player may bind in the settings file.
        {SDL_SCANCODE_RETURN, 0x0D},      {SDL_SCANCODE_SPACE, 0x20},     {SDL_SCANCODE_1, 0x31},
        {SDL_SCANCODE_9, 0x39},           {SDL_SCANCODE_0, 0x30},         {SDL_SCANCODE_KP_0, 0x60},
        {SDL_SCANCODE_KP_9, 0x69},        {SDL_SCANCODE_RSHIFT, 0x10},    {SDL_SCANCODE_LCTRL, 0x11},
        {SDL_SCANCODE_PAGEDOWN, 0x22},    {SDL_SCANCODE_TAB, 0x09},
        {SDL_SCANCODE_LALT, 0},           {SDL_SCANCODE_F13, 0},          {SDL_SCANCODE_COMMA, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        push_key(SDL_KEYDOWN, c.scancode);
        push_key(SDL_KEYDOWN, c.scancode, KMOD_NONE, 1);  // an auto-repeat
        push_key(SDL_KEYUP, c.scancode);
        const std::vector<Message> taken = take_all();
        if (c.code == 0) {
            EXPECT_TRUE(taken.empty());
            continue;
        }
        ASSERT_EQ(taken.size(), 3u);
        const uint32_t expected[] = {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(taken[i].window, window);
            EXPECT_EQ(taken[i].message, expected[i]);
            EXPECT_EQ(taken[i].wparam, c.code);
        }
    }
}

// Alt with Return, or right Alt with keypad Enter, switches between full screen and a window.
// These keys never reach the message queue, and the held repeat does not switch again.
TEST_F(SdlDummyTest, AltEnterSwitchesToAWholeScaleWindowAndBackUnseenByTheGame) {
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 1);  // held: no second switch
    push_key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_TRUE(take_all().empty());
    Uint32 flags = SDL_GetWindowFlags(sdl_backend.window.sdl);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl_backend.window.sdl, &width, &height);
    EXPECT_EQ(width, FRAME_WIDTH);  // 1024 x 768 holds the frame once
    EXPECT_EQ(height, FRAME_HEIGHT);

    push_key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, KMOD_RALT);
    EXPECT_TRUE(take_all().empty());
    flags = SDL_GetWindowFlags(sdl_backend.window.sdl);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
}

// Asking for scale 3 on the 1024 x 768 dummy desktop gives scale 1, because 1920 x 1440 would not
// fit.
TEST_F(SdlDummyTest, AWindowAskedForHasTheFrameAtTheScaleThatFitsAndAltEnterLeavesIt) {
    // 1024 x 768 holds the frame once: a larger scale asked for is cut down.
    for (const int32_t scale : {1, 3}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(PlatformShowInWindow(window, FRAME_WIDTH, FRAME_HEIGHT, scale));
        const Uint32 flags = SDL_GetWindowFlags(sdl_backend.window.sdl);
        EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
        int width = 0, height = 0;
        SDL_GetWindowSize(sdl_backend.window.sdl, &width, &height);
        EXPECT_EQ(width, FRAME_WIDTH);
        EXPECT_EQ(height, FRAME_HEIGHT);
    }
    push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_TRUE(take_all().empty());
    EXPECT_EQ(SDL_GetWindowFlags(sdl_backend.window.sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
}

// Each expected scale is the smaller of room_width / 640 and room_height / 480 in whole numbers,
// raised to 1 where that is 0. For example 1920 x 1040 gives min(3, 2) = 2, 3840 x 2100 gives
// min(6, 4) = 4, and 0 x 0 gives 1.
TEST(WholeScaleTest, TheLargestWholeScaleThatFitsAndNeverBelowOne) {
    struct Case {
        int32_t room_width, room_height, scale;
    };
    const Case cases[] = {{640, 480, 1}, {1279, 959, 1}, {1280, 960, 2}, {1920, 1040, 2},
                          {2560, 1400, 2}, {3840, 2100, 4}, {320, 200, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(WholeScaleToFit(c.room_width, c.room_height, 640, 480), c.scale)
            << c.room_width << " x " << c.room_height;
    }
}

// The first two motions fold into one at (11, 21) in frame pixels, and the next two fold into the
// last. The left-button messages keep their places. The right-button press makes no message, but
// it shows in the mouse state read afterwards.
TEST_F(SdlDummyTest, MousePositionsArriveInFramePixelsAndMotionIsCoalesced) {
    push_motion(FRAME_LEFT + 10, FRAME_TOP + 20, 3, 1);
    push_motion(FRAME_LEFT + 11, FRAME_TOP + 21, 4, 1);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, FRAME_LEFT + 11, FRAME_TOP + 21);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, FRAME_LEFT + 11, FRAME_TOP + 21);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, FRAME_LEFT + 11, FRAME_TOP + 21);
    push_motion(2, 3, -30, 0);        // over the bars: outside the frame, as it is
    push_motion(1023, 767, 500, 0);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 3);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 3);
    const std::vector<Message> taken = take_all();
    struct Expected {
        uint32_t message;
        int32_t x, y;
    };
    // Over the bars the position lies outside the frame, where no button is:
    // x comes out of its 16 bits unsigned, y signed.
    const int32_t bar_x = static_cast<uint16_t>(2 - FRAME_LEFT);
    const int32_t bar_y = 3 - FRAME_TOP;
    const Expected expected[] = {{WM_MOUSEMOVE, 11, 21},
                                 {WM_LBUTTONDOWN, 11, 21},
                                 {WM_LBUTTONUP, 11, 21},
                                 {WM_MOUSEMOVE, 1023 - FRAME_LEFT, 767 - FRAME_TOP},
                                 {WM_LBUTTONDOWN, bar_x, bar_y},
                                 {WM_LBUTTONUP, bar_x, bar_y}};
    ASSERT_EQ(taken.size(), std::size(expected));
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].message, expected[i].message) << i;
        EXPECT_EQ(MouseX(taken[i].lparam), expected[i].x) << i;
        EXPECT_EQ(MouseY(taken[i].lparam), expected[i].y) << i;
    }

    MouseState mouse;
    ASSERT_TRUE(PlatformReadMouse(&mouse));
    // lX sums every xrel pushed, bars included: 3 + 4 - 30 + 500 = 477. lY sums 1 + 1 + 0 + 0 = 2.
    EXPECT_EQ(mouse.lX, 3 + 4 - 30 + 500);
    EXPECT_EQ(mouse.lY, 2);
    // The left button, released by now, reads 0; the right one, still held, reads 0x80.
    EXPECT_EQ(mouse.buttons[0], 0);
    EXPECT_EQ(mouse.buttons[1], 0x80);
    ASSERT_TRUE(PlatformReadMouse(&mouse));
    EXPECT_EQ(mouse.lX, 0) << "motion is counted once";
}

// Each notch is 120, and a flipped device's count is negated: 1 flipped gives -120 and 2 gives
// 240. Every wheel message carries the mouse's last frame position, (5, 6). lZ is the sum 120 -
// 120 - 120 + 240 = 120.
TEST_F(SdlDummyTest, WheelNotchesAre120UpPositiveWhicheverWayTheDeviceCounts) {
    push_motion(FRAME_LEFT + 5, FRAME_TOP + 6, 0, 0);
    push_wheel(1, SDL_MOUSEWHEEL_NORMAL);
    push_wheel(-1, SDL_MOUSEWHEEL_NORMAL);
    push_wheel(1, SDL_MOUSEWHEEL_FLIPPED);
    push_wheel(2, SDL_MOUSEWHEEL_NORMAL);
    std::vector<int32_t> distances;
    for (const Message& m : take_all()) {
        if (m.message != WM_MOUSEWHEEL) continue;
        distances.push_back(WheelDistance(m.wparam));
        EXPECT_EQ(m.lparam, PackMousePosition(5, 6));
    }
    EXPECT_EQ(distances, (std::vector<int32_t>{120, -120, -120, 240}));
    MouseState mouse;
    ASSERT_TRUE(PlatformReadMouse(&mouse));
    EXPECT_EQ(mouse.lZ, 120);
}

// Two SDL_QUIT events and a window close event become a single F12 press and release. Dispatching
// them runs the procedure's F12 handling through WM_CLOSE and WM_DESTROY to quit code 0. The loop
// dispatches all but WM_QUIT and stops after 100 passes.
TEST_F(SdlDummyTest, ACloseFromOutsideTakesTheGamesF12WayOutOnce) {
    push_plain(SDL_QUIT);
    SDL_Event close{};
    close.window.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(sdl_backend.window.sdl);
    push(close);
    push_plain(SDL_QUIT);
    Message message{};
    int32_t exit_code = -1;
    for (int pass = 0; pass < 100; ++pass) {
        if (!PlatformPeekMessage(&message)) continue;
        if (message.message == WM_QUIT) {
            exit_code = static_cast<int32_t>(message.wparam);
            break;
        }
        PlatformDispatchMessage(message);
    }
    EXPECT_EQ(exit_code, 0);
    std::vector<std::pair<uint32_t, uintptr_t>> seen;
    for (const Message& m : received) seen.emplace_back(m.message, m.wparam);
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {WM_KEYDOWN, VK_F12}, {WM_KEYUP, VK_F12}, {WM_CLOSE, 0}, {WM_DESTROY, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(PlatformPostMessage(window, WM_PAINT, 0, 0)) << "the window is gone";
}

// Both the message posted before the close and the key pushed after it are dropped; only WM_QUIT
// is left.
TEST_F(SdlDummyTest, MessagesForADestroyedWindowAreDropped) {
    ASSERT_TRUE(PlatformPostMessage(window, WM_KEYDOWN, VK_UP, 0));
    PlatformDefaultProcedure(window, WM_CLOSE, 0, 0);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_UP);
    const std::vector<Message> taken = take_all();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_QUIT);
}

// WM_PAINT is posted until refused, which takes exactly CAPACITY messages. The three keys then
// wait in SDL's queue and arrive in order once taking messages frees room.
TEST_F(SdlDummyTest, InputWaitsInSdlWhileTheQueueIsFullAndIsNotLost) {
    int posted = 0;
    while (PlatformPostMessage(window, WM_PAINT, 0, 0)) ++posted;
    EXPECT_EQ(posted, MESSAGE_QUEUE_CAPACITY);
    const SDL_Scancode keys[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D};
    for (SDL_Scancode key : keys) push_key(SDL_KEYDOWN, key);
    const std::vector<Message> taken = take_all();
    ASSERT_EQ(taken.size(), static_cast<size_t>(MESSAGE_QUEUE_CAPACITY + 3));
    EXPECT_EQ(taken[MESSAGE_QUEUE_CAPACITY].wparam, VK_A);
    EXPECT_EQ(taken[MESSAGE_QUEUE_CAPACITY + 1].wparam, VK_S);
    EXPECT_EQ(taken[MESSAGE_QUEUE_CAPACITY + 2].wparam, VK_D);
}

// The pitch is at least 1280 bytes, so writing 1280 bytes on each of the 480 rows stays inside the
// surface. Each of SDL's two render reset events marks the surface lost until
// PlatformRestoreSurface is called.
TEST_F(SdlDummyTest, TheSurfaceLocksWholeAndIsRestoredAfterADeviceReset) {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(PlatformLockSurface(&pixels, &pitch));
    EXPECT_GE(pitch, FRAME_WIDTH * 2);
    for (int32_t y = 0; y < FRAME_HEIGHT; ++y) std::fill_n(pixels + y * pitch, FRAME_WIDTH * 2, uint8_t{0x5A});
    uint8_t* again = nullptr;
    int32_t again_pitch = 0;
    EXPECT_FALSE(PlatformLockSurface(&again, &again_pitch)) << "one lock at a time";
    PlatformUnlockSurface();

    for (uint32_t reset : {uint32_t{SDL_RENDER_TARGETS_RESET}, uint32_t{SDL_RENDER_DEVICE_RESET}}) {
        push_plain(reset);
        // Taking messages is what makes the layer read the pushed reset event.
        take_all();
        EXPECT_TRUE(PlatformSurfaceLost());
        EXPECT_FALSE(PlatformLockSurface(&pixels, &pitch)) << "a lost surface does not lock";
        EXPECT_TRUE(PlatformRestoreSurface());
        EXPECT_FALSE(PlatformSurfaceLost());
        ASSERT_TRUE(PlatformLockSurface(&pixels, &pitch));
        PlatformUnlockSurface();
    }
}

// 32 bits per pixel, a zero width and a null window are each refused.
TEST_F(SdlDummyTest, OnlySixteenBitsPerPixelAreOffered) {
    EXPECT_FALSE(PlatformSetDisplayMode(window, FRAME_WIDTH, FRAME_HEIGHT, 32));
    EXPECT_FALSE(PlatformSetDisplayMode(window, 0, FRAME_HEIGHT, 16));
    EXPECT_FALSE(PlatformSetDisplayMode(nullptr, FRAME_WIDTH, FRAME_HEIGHT, 16));
}

// Capture may use SDL's relative mouse mode or hide the cursor, so the check accepts either;
// releasing must undo both.
TEST_F(SdlDummyTest, ACapturedPointerIsHiddenAndAFreeOneShown) {
    PlatformCapturePointer(true);
    EXPECT_TRUE(SDL_GetRelativeMouseMode() || SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE);
    PlatformCapturePointer(true);  // unchanged: nothing happens
    PlatformCapturePointer(false);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// The dummy driver has no display to show a box on, so the caption, a colon and the text are
// written to the error output instead.
TEST_F(SdlDummyTest, AMessageBoxWithNoDisplayToShowItGoesToTheErrorOutput) {
    ::testing::internal::CaptureStderr();
    PlatformMessageBox("/some/where/font_1.dat", "font file not found");
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("font file not found: /some/where/font_1.dat"), std::string::npos) << written;
}

}  // namespace
