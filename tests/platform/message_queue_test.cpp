/*
 * Tests the fixed-capacity message ring on its own, with no window system. It checks order across
 * the ring's wrap, refusal when full, folding of consecutive mouse motion, and a quit message
 * delivered after everything waiting even when the ring is full. It also checks that one window's
 * messages can be removed while the rest keep their order. The two window handles are distinct
 * numbers cast to handles, which the queue only compares. Each test gets an empty queue from the
 * fixture.
 */
#include "platform/message_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

WindowHandle const WINDOW_A = reinterpret_cast<WindowHandle>(uintptr_t{0x1000});
WindowHandle const WINDOW_B = reinterpret_cast<WindowHandle>(uintptr_t{0x2000});

Message key(uint32_t code, WindowHandle window = WINDOW_A) { return {window, WM_KEYDOWN, code, 0}; }
// PackMousePosition puts x and y into one lparam, so positions can be compared as single values.
Message motion(int32_t x, int32_t y) { return {WINDOW_A, WM_MOUSEMOVE, 0, PackMousePosition(x, y)}; }

// Pops until the queue reports empty; the WM_QUIT from QueuePostQuit comes out of QueuePop like
// any other message.
std::vector<Message> drain(MessageQueue& queue) {
    std::vector<Message> taken;
    Message message;
    while (QueuePop(queue, &message)) taken.push_back(message);
    return taken;
}

class MessageQueueTest : public ::testing::Test {
protected:
    // The ring is large; keep it off the stack.
    std::unique_ptr<MessageQueue> owned = std::make_unique<MessageQueue>();
    // A shorter name for the queue; it lives as long as owned, which the fixture holds for the
    // whole test.
    MessageQueue& queue = *owned;
};

// Pushing CAPACITY - 3 messages and draining them moves the ring's start near its end, so the next
// CAPACITY pushes wrap past it. All of them must still come out in push order, and one push beyond
// capacity is refused.
TEST_F(MessageQueueTest, KeepsOrderAcrossTheRingsEndAndRefusesWhenFull) {
    // Start near the end of the ring so the messages wrap around.
    for (int i = 0; i < MESSAGE_QUEUE_CAPACITY - 3; ++i) ASSERT_TRUE(QueuePush(queue, key(1)));
    drain(queue);
    for (int i = 0; i < MESSAGE_QUEUE_CAPACITY; ++i) ASSERT_TRUE(QueuePush(queue, key(static_cast<uint32_t>(i))));
    EXPECT_EQ(QueueFree(queue), 0);
    EXPECT_FALSE(QueuePush(queue, key(9999)));
    const std::vector<Message> taken = drain(queue);
    ASSERT_EQ(taken.size(), static_cast<size_t>(MESSAGE_QUEUE_CAPACITY));
    for (int i = 0; i < MESSAGE_QUEUE_CAPACITY; ++i) EXPECT_EQ(taken[i].wparam, static_cast<uintptr_t>(i));
}

// Each case drains the queue completely, so the cases cannot affect one another.
TEST_F(MessageQueueTest, MotionReplacesOnlyANewestPendingMotion) {
    struct Case {
        const char* name;
        std::vector<Message> pushed;
        std::vector<intptr_t> expected_lparams;  // of what comes out, in order
    };
    const Case cases[] = {
        {"motions in a row fold into the last", {motion(1, 1), motion(2, 2), motion(3, 3)},
         {PackMousePosition(3, 3)}},
        {"a key between keeps both motions in place",
         {motion(1, 1), key(VK_UP), motion(2, 2)},
         {PackMousePosition(1, 1), 0, PackMousePosition(2, 2)}},
        {"a motion of another window is not replaced",
         {motion(1, 1), Message{WINDOW_B, WM_MOUSEMOVE, 0, PackMousePosition(5, 5)}},
         {PackMousePosition(1, 1), PackMousePosition(5, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Message& m : c.pushed) ASSERT_TRUE(QueuePush(queue, m));
        std::vector<intptr_t> got;
        for (const Message& m : drain(queue)) got.push_back(m.lparam);
        EXPECT_EQ(got, c.expected_lparams);
    }
}

// CAPACITY - 1 keys and one motion fill the ring. A second motion is still accepted, because it
// replaces the newest motion instead of taking a slot.
TEST_F(MessageQueueTest, AMotionStillFoldsIntoTheNewestWhenTheRingIsFull) {
    for (int i = 0; i < MESSAGE_QUEUE_CAPACITY - 1; ++i) ASSERT_TRUE(QueuePush(queue, key(1)));
    ASSERT_TRUE(QueuePush(queue, motion(1, 1)));
    EXPECT_TRUE(QueuePush(queue, motion(7, 8)));
    const std::vector<Message> taken = drain(queue);
    EXPECT_EQ(taken.back().lparam, PackMousePosition(7, 8));
}

// Quit is accepted with the ring full and comes out as one extra message after all CAPACITY keys.
// It carries a null window and the exit code -3 in wparam, and a second pop finds nothing.
TEST_F(MessageQueueTest, QuitComesAfterEverythingWaitingEvenWhenTheRingIsFull) {
    for (int i = 0; i < MESSAGE_QUEUE_CAPACITY; ++i) ASSERT_TRUE(QueuePush(queue, key(1)));
    QueuePostQuit(queue, -3);
    const std::vector<Message> taken = drain(queue);
    ASSERT_EQ(taken.size(), static_cast<size_t>(MESSAGE_QUEUE_CAPACITY + 1));
    EXPECT_EQ(taken.back().message, WM_QUIT);
    EXPECT_EQ(taken.back().window, nullptr);
    EXPECT_EQ(static_cast<int32_t>(taken.back().wparam), -3);
    Message none;
    EXPECT_FALSE(QueuePop(queue, &none));  // taken once only
}

// Keys of WINDOW_A are interleaved with WINDOW_B's across the wrap. Forgetting WINDOW_A removes
// its keys, and WINDOW_B's 2, 4 and 5 stay in their order.
TEST_F(MessageQueueTest, ForgettingAWindowDropsItsMessagesAndKeepsTheRestInOrder) {
    for (int i = 0; i < MESSAGE_QUEUE_CAPACITY - 2; ++i) ASSERT_TRUE(QueuePush(queue, key(1)));
    drain(queue);  // the next messages wrap around the ring's end
    const Message pushed[] = {key(1, WINDOW_A), key(2, WINDOW_B), key(3, WINDOW_A), key(4, WINDOW_B),
                              key(5, WINDOW_B), key(6, WINDOW_A)};
    for (const Message& m : pushed) ASSERT_TRUE(QueuePush(queue, m));
    QueueForgetWindow(queue, WINDOW_A);
    std::vector<uintptr_t> left;
    for (const Message& m : drain(queue)) left.push_back(m.wparam);
    EXPECT_EQ(left, (std::vector<uintptr_t>{2, 4, 5}));
}

}  // namespace
