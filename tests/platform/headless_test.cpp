/*
 * Exercises the headless platform back end, which runs the platform interface in memory with no
 * display: one window whose procedure is called directly, a message queue fed by injected input, a
 * 16-bit surface whose unlocks are recorded as shown frames, relative mouse motion, a timer fired
 * by hand or by a real thread, and a tick count and message boxes that can be set or inspected. A
 * recording procedure captures every message it is handed, in order. The fixture resets the back
 * end before and after each test, so no window, queued message or failure switch carries over.
 * HeadlessSetFailures forces chosen platform calls to fail so the refusal paths can be reached.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/headless.h"

namespace {

// Every message a window's procedure receives, in order.
std::vector<Message> received;
// What the recording procedure answers to WM_CREATE; -1 makes creation refuse the window.
intptr_t create_answer = 0;

// Records each message before acting on it, so tests see the exact delivery order. WM_DESTROY
// posts quit code 3, which HeadlessDispatchWaiting later reports. Everything else goes to the
// default procedure, which turns WM_CLOSE into the window's destruction, as the close test shows.
intptr_t recording_procedure(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    received.push_back(Message{window, message, wparam, lparam});
    if (message == WM_CREATE) return create_answer;
    if (message == WM_DESTROY) {
        PlatformPostQuitMessage(3);
        return 0;
    }
    return PlatformDefaultProcedure(window, message, wparam, lparam);
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before clearing the record, so nothing from an earlier test lingers in the
        // back end.
        HeadlessReset();
        received.clear();
        create_answer = 0;
    }
    // Resetting on the way out leaves no window or failure switch behind for the next test.
    void TearDown() override { HeadlessReset(); }

    // Position 3, 4 and size 640 x 480 are read back through HeadlessWindowArea in the creation
    // test.
    WindowHandle create() {
        return PlatformCreateWindow("zorv_dev", "title", 3, 4, 640, 480, recording_procedure);
    }
    // Every waiting message, WM_QUIT included, taken off the queue.
    static std::vector<Message> take_all() {
        std::vector<Message> out;
        // Peeking only removes messages and dispatches none, so the recording procedure sees
        // nothing of what is taken here.
        Message m{};
        while (PlatformPeekMessage(&m)) out.push_back(m);
        return out;
    }
};

// WM_CREATE must arrive synchronously inside PlatformCreateWindow, carrying the same handle that
// is then returned.
TEST_F(Headless, CreationDeliversWmCreateBeforeItReturns) {
    const WindowHandle window = create();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_CREATE);
    EXPECT_EQ(received[0].window, window);
    EXPECT_EQ(HeadlessWindow(), window);
    EXPECT_STREQ(HeadlessWindowClass(), "zorv_dev");
    EXPECT_STREQ(HeadlessWindowTitle(), "title");
    EXPECT_EQ(HeadlessWindowArea().x, 3);
    EXPECT_EQ(HeadlessWindowArea().y, 4);
    EXPECT_EQ(HeadlessWindowArea().width, 640);
    EXPECT_EQ(HeadlessWindowArea().height, 480);
    EXPECT_EQ(create(), nullptr) << "one window at a time";
}

// A -1 answer to WM_CREATE refuses the window: the back end follows with WM_DESTROY and returns
// null. A forced failure instead fails before the procedure is ever called, so nothing is
// recorded.
TEST_F(Headless, ARefusedOrFailedCreationLeavesNoWindow) {
    create_answer = -1;
    EXPECT_EQ(create(), nullptr);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].message, WM_DESTROY);
    EXPECT_EQ(HeadlessWindow(), nullptr);

    create_answer = 0;
    received.clear();
    HeadlessSetFailures(HEADLESS_FAIL_CREATE_WINDOW);
    EXPECT_EQ(create(), nullptr);
    EXPECT_TRUE(received.empty());
}

// Five injected inputs and one posted message come out in posting order, all addressed to the one
// window.
TEST_F(Headless, InputIsQueuedInOrderWithItsParameters) {
    const WindowHandle window = create();
    ASSERT_TRUE(HeadlessKeyDown(VK_F1));
    ASSERT_TRUE(HeadlessLeftButtonDown(40000, -3));  // x taken unsigned, y signed
    ASSERT_TRUE(HeadlessLeftButtonUp(639, 479));
    ASSERT_TRUE(HeadlessWheel(-WHEEL_NOTCH, 1, 2));
    ASSERT_TRUE(HeadlessKeyUp(VK_W));
    ASSERT_TRUE(PlatformPostMessage(window, WM_PAINT, 7, 8));
    EXPECT_EQ(HeadlessWaitingMessages(), 6);

    const std::vector<Message> taken = take_all();
    ASSERT_EQ(taken.size(), 6u);
    EXPECT_EQ(taken[0].message, WM_KEYDOWN);
    EXPECT_EQ(taken[0].wparam, VK_F1);
    EXPECT_EQ(taken[1].message, WM_LBUTTONDOWN);
    // 40000 survives because MouseX reads its bits unsigned, and -3 survives because MouseY reads
    // them signed.
    EXPECT_EQ(MouseX(taken[1].lparam), 40000);
    EXPECT_EQ(MouseY(taken[1].lparam), -3);
    EXPECT_EQ(taken[2].message, WM_LBUTTONUP);
    EXPECT_EQ(MouseX(taken[2].lparam), 639);
    EXPECT_EQ(MouseY(taken[2].lparam), 479);
    EXPECT_EQ(taken[3].message, WM_MOUSEWHEEL);
    // WheelDistance recovers the signed distance, here minus one notch.
    EXPECT_EQ(WheelDistance(taken[3].wparam), -WHEEL_NOTCH);
    EXPECT_EQ(taken[4].message, WM_KEYUP);
    EXPECT_EQ(taken[4].wparam, VK_W);
    EXPECT_EQ(taken[5].message, WM_PAINT);
    for (const Message& m : taken) EXPECT_EQ(m.window, window);
}

// A new motion replaces the waiting one only while that one is last in the queue. Motions 1, 2 and
// 3 fold into 3; the button press ends the folding; 4 and 5 fold into 5. That gives three
// messages.
TEST_F(Headless, MotionIsCoalescedOnlyWhileItIsTheNewestMessage) {
    create();
    HeadlessMouseMove(1, 1);
    HeadlessMouseMove(2, 2);
    HeadlessMouseMove(3, 3);
    HeadlessLeftButtonDown(3, 3);
    HeadlessMouseMove(4, 4);
    HeadlessMouseMove(5, 5);
    const std::vector<Message> taken = take_all();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(MouseX(taken[0].lparam), 3);
    EXPECT_EQ(taken[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(taken[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(MouseY(taken[2].lparam), 5);
}

// Quit is posted first yet taken last, so input queued before the loop sees WM_QUIT is still
// delivered.
TEST_F(Headless, QuitComesAfterEveryWaitingMessage) {
    create();
    PlatformPostQuitMessage(9);
    HeadlessKeyDown(VK_A);
    const std::vector<Message> taken = take_all();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, WM_KEYDOWN);
    EXPECT_EQ(taken[1].message, WM_QUIT);
    EXPECT_EQ(taken[1].wparam, 9u);
}

// Keys are posted until one is refused. The count shows a fixed capacity above 100 rather than a
// growing queue, and taking one message frees a slot again.
TEST_F(Headless, AFullQueueRefusesInsteadOfGrowing) {
    create();
    int posted = 0;
    while (HeadlessKeyDown(VK_A)) ++posted;
    EXPECT_GT(posted, 100);
    EXPECT_EQ(HeadlessWaitingMessages(), posted);
    Message m{};
    ASSERT_TRUE(PlatformPeekMessage(&m));
    EXPECT_TRUE(HeadlessKeyDown(VK_A)) << "room again once one is taken";
}

// HeadlessDispatchWaiting dispatches until WM_QUIT and returns its code, here the 3 posted on
// WM_DESTROY. Destroying the window drops its still-queued D key. After that, posting, injecting
// or dispatching to the dead handle does nothing.
TEST_F(Headless, CloseDestroysTheWindowAndDropsItsMessages) {
    const WindowHandle window = create();
    HeadlessKeyDown(VK_A);
    PlatformPostMessage(window, WM_CLOSE, 0, 0);
    HeadlessKeyDown(VK_D);

    int32_t code = -1;
    EXPECT_TRUE(HeadlessDispatchWaiting(&code));
    EXPECT_EQ(code, 3);
    ASSERT_EQ(received.size(), 4u);  // create, key, close, destroy; the key after close is gone
    EXPECT_EQ(received[1].message, WM_KEYDOWN);
    EXPECT_EQ(received[2].message, WM_CLOSE);
    EXPECT_EQ(received[3].message, WM_DESTROY);
    EXPECT_EQ(HeadlessWindow(), nullptr);
    EXPECT_FALSE(PlatformPostMessage(window, WM_KEYDOWN, VK_A, 0));
    EXPECT_FALSE(HeadlessKeyDown(VK_A));
    EXPECT_EQ(PlatformDispatchMessage(Message{window, WM_KEYDOWN, VK_A, 0}), 0);
    EXPECT_EQ(received.size(), 4u);
}

class HeadlessDisplay : public Headless {
protected:
    // The pitch is set before the surface exists. The order window, pitch, mode, surface is the
    // one these tests rely on.
    void make_surface(int32_t pitch) {
        const WindowHandle window = create();
        ASSERT_TRUE(HeadlessSetSurfacePitch(pitch));
        ASSERT_TRUE(PlatformSetDisplayMode(window, 640, 480, 16));
        ASSERT_TRUE(PlatformCreatePrimarySurface());
    }
};

TEST_F(HeadlessDisplay, PitchMustHoldARowAndBeEven) {
    // Each value is refused. 0 holds no row. 1278 is below one row of 640 two-byte pixels (1280).
    // 1281 is odd. The maximum plus 2 is over the limit. Each refusal leaves the default pitch of
    // 1280.
    for (int32_t bad : {0, 1278, 1281, HEADLESS_MAX_PITCH + 2}) EXPECT_FALSE(HeadlessSetSurfacePitch(bad)) << bad;
    EXPECT_EQ(HeadlessSurfacePitch(), 1280);
    make_surface(2048);
    EXPECT_FALSE(HeadlessSetSurfacePitch(4096)) << "the surface keeps its pitch";
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(PlatformLockSurface(&pixels, &pitch));
    EXPECT_EQ(pitch, 2048);
}

// The mode is taken only at 16 bits on the created window. A surface needs a mode first, and a
// forced failure refuses even a valid request.
TEST_F(HeadlessDisplay, OnlyA16BitModeOnTheWindowIsTaken) {
    const WindowHandle window = create();
    EXPECT_FALSE(PlatformSetDisplayMode(window, 640, 480, 32));
    EXPECT_FALSE(PlatformSetDisplayMode(nullptr, 640, 480, 16));
    EXPECT_FALSE(PlatformCreatePrimarySurface()) << "no mode yet";
    HeadlessSetFailures(HEADLESS_FAIL_DISPLAY_MODE);
    EXPECT_FALSE(PlatformSetDisplayMode(window, 640, 480, 16));
    HeadlessSetFailures(0);
    ASSERT_TRUE(PlatformSetDisplayMode(window, 640, 480, 16));
    EXPECT_EQ(HeadlessDisplayWidth(), 640);
    EXPECT_EQ(HeadlessDisplayHeight(), 480);
    EXPECT_EQ(HeadlessDisplayBitsPerPixel(), 16);
}

// Each unlock copies the whole surface, row padding included, into the shown frame. Writes made
// outside a lock appear only after a later lock and unlock copies them.
TEST_F(HeadlessDisplay, EveryUnlockShowsACopyOfTheSurface) {
    make_surface(1400);
    EXPECT_EQ(HeadlessShownFrame(), nullptr);
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(PlatformLockSurface(&pixels, &pitch));
    // A fresh surface is filled with HEADLESS_SURFACE_FILL. It is checked here at the first byte
    // and the last byte, 1400 * 480 - 1.
    EXPECT_EQ(pixels[0], HEADLESS_SURFACE_FILL);
    EXPECT_EQ(pixels[1400 * 480 - 1], HEADLESS_SURFACE_FILL);
    EXPECT_FALSE(PlatformLockSurface(&pixels, &pitch)) << "already locked";
    // Pixel (2, 3) red.
    pixels[3 * pitch + 4] = 0x00;
    // Offset 3 * pitch + 2 * 2 reaches x = 2. With the low byte first, 0x00 then 0xF8 give the
    // 16-bit value 0xF800.
    pixels[3 * pitch + 5] = 0xF8;
    PlatformUnlockSurface();
    PlatformUnlockSurface();  // not locked: nothing shown
    EXPECT_EQ(HeadlessShownFrameCount(), 1u);
    EXPECT_EQ(HeadlessShownPixel(2, 3), 0xF800);
    EXPECT_EQ(HeadlessShownPixel(640, 0), 0) << "outside the frame";
    // Offset 3 * 1400 + 1280 is the first padding byte after the 640 pixels of row 3.
    EXPECT_EQ(HeadlessShownFrame()[3 * 1400 + 1280], HEADLESS_SURFACE_FILL) << "row padding is kept";

    pixels[3 * pitch + 5] = 0x07;  // written outside a lock: not shown
    EXPECT_EQ(HeadlessShownPixel(2, 3), 0xF800);
    ASSERT_TRUE(PlatformLockSurface(&pixels, &pitch));
    PlatformUnlockSurface();
    EXPECT_EQ(HeadlessShownFrameCount(), 2u);
    // 0x07 in the high byte, after 0x00 in the low one, reads as 0x0700.
    EXPECT_EQ(HeadlessShownPixel(2, 3), 0x0700);

    // With keeping switched off, unlocks are still counted but no copy is kept.
    HeadlessKeepShownFrames(false);
    ASSERT_TRUE(PlatformLockSurface(&pixels, &pitch));
    PlatformUnlockSurface();
    EXPECT_EQ(HeadlessShownFrameCount(), 3u);
    EXPECT_EQ(HeadlessShownFrame(), nullptr);
}

// A lost surface refuses locks until it is restored, and a forced restore failure leaves it lost.
// The restored surface comes back with fresh fill, not the zeros written before.
TEST_F(HeadlessDisplay, ALostSurfaceCannotBeLockedUntilRestored) {
    make_surface(1280);
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(PlatformLockSurface(&pixels, &pitch));
    std::memset(pixels, 0, 1280 * 480);
    PlatformUnlockSurface();

    HeadlessLoseSurface();
    EXPECT_TRUE(PlatformSurfaceLost());
    EXPECT_FALSE(PlatformLockSurface(&pixels, &pitch));
    HeadlessSetFailures(HEADLESS_FAIL_RESTORE);
    EXPECT_FALSE(PlatformRestoreSurface());
    EXPECT_TRUE(PlatformSurfaceLost());
    HeadlessSetFailures(0);
    EXPECT_TRUE(PlatformRestoreSurface());
    EXPECT_FALSE(PlatformSurfaceLost());
    EXPECT_EQ(HeadlessRestoreCount(), 1);
    ASSERT_TRUE(PlatformLockSurface(&pixels, &pitch));
    EXPECT_EQ(pixels[100], HEADLESS_SURFACE_FILL) << "the contents were lost";
    PlatformUnlockSurface();

    // After a forced lock failure the display is released. With no surface left, locking fails
    // even once failures are switched off.
    HeadlessSetFailures(HEADLESS_FAIL_LOCK);
    EXPECT_FALSE(PlatformLockSurface(&pixels, &pitch));
    PlatformReleaseDisplay();
    HeadlessSetFailures(0);
    EXPECT_FALSE(HeadlessSurfaceExists());
    EXPECT_FALSE(PlatformLockSurface(&pixels, &pitch));
}

// Injected motion accumulates until read: 7 - 3 = 4 in x and 1 + 1 = 2 in y. A second read reports
// 0, because the first consumed it.
TEST_F(Headless, InjectedMotionIsReadOnceAsLx) {
    MouseState state{};
    EXPECT_FALSE(PlatformReadMouse(&state)) << "not open";
    const WindowHandle window = create();
    ASSERT_TRUE(PlatformOpenMouse(window));
    HeadlessMoveMouse(7, 1);
    HeadlessMoveMouse(-3, 1);
    ASSERT_TRUE(PlatformReadMouse(&state));
    EXPECT_EQ(state.lX, 4);
    EXPECT_EQ(state.lY, 2);
    ASSERT_TRUE(PlatformReadMouse(&state));
    EXPECT_EQ(state.lX, 0);

    HeadlessMoveMouse(5, 0);
    HeadlessSetFailures(HEADLESS_FAIL_READ_MOUSE);
    // The 5 moved before the forced failure is not reported by the failed read.
    EXPECT_FALSE(PlatformReadMouse(&state));
    EXPECT_EQ(state.lX, 0) << "a failed read reports no motion";

    PlatformCapturePointer(true);
    EXPECT_TRUE(HeadlessPointerCaptured());
    // Closing the mouse also releases a captured pointer.
    PlatformCloseMouse();
    EXPECT_FALSE(HeadlessMouseOpen());
    EXPECT_FALSE(HeadlessPointerCaptured());
}

// These are atomics because a real timer's callback runs on another thread while the test thread
// polls them.
std::atomic<int> timer_calls{0};
std::atomic<uintptr_t> timer_user{0};
std::atomic<std::thread::id> timer_thread{};

// Records the user value and the calling thread, so the tests can check what the timer passed and
// where it ran.
void count_timer(uintptr_t, uintptr_t, uintptr_t user, uintptr_t, uintptr_t) {
    timer_user = user;
    timer_thread = std::this_thread::get_id();
    timer_calls.fetch_add(1);
}

TEST_F(Headless, TimerDrivenByHand) {
    timer_calls = 0;
    EXPECT_FALSE(HeadlessFireTimer());
    // 50 and 45 are kept as given and read back as period and resolution. 77 is handed to every
    // call as its user value.
    const uint32_t id = PlatformStartTimer(50, 45, count_timer, 77);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(PlatformStartTimer(50, 45, count_timer, 0), 0u) << "one timer at a time";
    EXPECT_EQ(HeadlessTimerPeriod(), 50);
    EXPECT_EQ(HeadlessTimerResolution(), 45);
    EXPECT_TRUE(HeadlessFireTimer());
    EXPECT_TRUE(HeadlessFireTimer());
    EXPECT_EQ(timer_calls.load(), 2);
    EXPECT_EQ(timer_user.load(), 77u);
    PlatformKillTimer(id);
    EXPECT_FALSE(HeadlessTimerRunning());
    EXPECT_FALSE(HeadlessFireTimer());
    HeadlessSetFailures(HEADLESS_FAIL_START_TIMER);
    EXPECT_EQ(PlatformStartTimer(50, 45, count_timer, 0), 0u);
}

// Polls for up to five seconds for three calls. After the kill it waits 20 ms to show that no call
// comes once PlatformKillTimer has returned.
TEST_F(Headless, TimerRunningForRealOnItsOwnThread) {
    timer_calls = 0;
    HeadlessUseRealTimer(true);
    const uint32_t id = PlatformStartTimer(2, 1, count_timer, 5);
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(HeadlessFireTimer()) << "a real timer is not fired by hand";
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (timer_calls.load() < 3 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    PlatformKillTimer(id);
    const int after_kill = timer_calls.load();
    EXPECT_GE(after_kill, 3);
    // The callback must have run on a thread other than the test's.
    EXPECT_NE(timer_thread.load(), std::this_thread::get_id());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(timer_calls.load(), after_kill);
}

TEST_F(Headless, TickCountAndMessageBoxes) {
    // The tick count is 0 after a reset and afterwards returns exactly what is set.
    EXPECT_EQ(PlatformTickCount(), 0u);
    HeadlessSetTickCount(123456);
    EXPECT_EQ(PlatformTickCount(), 123456u);
    // The box is recorded, not shown: its text and caption are kept and the boxes are counted.
    PlatformMessageBox("font_1.dat", "font file not found");
    EXPECT_EQ(HeadlessMessageBoxCount(), 1);
    EXPECT_STREQ(HeadlessLastMessageBoxText(), "font_1.dat");
    EXPECT_STREQ(HeadlessLastMessageBoxCaption(), "font file not found");
}

}  // namespace
