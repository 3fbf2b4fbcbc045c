/*
 * Messages are read in order from head, and slots wrap at the capacity. QueuePush appends at the
 * end or merges a motion into the newest one, QueuePop takes from head and then the quit flag, and
 * QueueForgetWindow packs the ring in place.
 */
#include "platform/message_queue.h"

namespace {

int slot_of(const MessageQueue& queue, int position) {
    return (queue.head + position) % MESSAGE_QUEUE_CAPACITY;
}

}  // namespace

bool QueuePush(MessageQueue& queue, const Message& message) {
    // This runs before the full check, so a motion merged into the newest one still succeeds when
    // the ring is full.
    if (message.message == WM_MOUSEMOVE && queue.count > 0) {
        Message& newest = queue.ring[slot_of(queue, queue.count - 1)];
        if (newest.message == WM_MOUSEMOVE && newest.window == message.window) {
            newest = message;
            return true;
        }
    }
    if (queue.count == MESSAGE_QUEUE_CAPACITY) return false;
    queue.ring[slot_of(queue, queue.count)] = message;
    ++queue.count;
    return true;
}

void QueuePostQuit(MessageQueue& queue, int32_t exit_code) {
    queue.quit_posted = true;
    queue.quit_code = exit_code;
}

bool QueuePop(MessageQueue& queue, Message* out) {
    if (queue.count > 0) {
        *out = queue.ring[queue.head];
        queue.head = slot_of(queue, 1);
        --queue.count;
        return true;
    }
    if (queue.quit_posted) {
        queue.quit_posted = false;
        *out = Message{nullptr, WM_QUIT, static_cast<uintptr_t>(static_cast<intptr_t>(queue.quit_code)), 0};
        return true;
    }
    return false;
}

int QueueFree(const MessageQueue& queue) { return MESSAGE_QUEUE_CAPACITY - queue.count; }

void QueueForgetWindow(MessageQueue& queue, WindowHandle window) {
    int kept = 0;
    for (int i = 0; i < queue.count; ++i) {
        const Message message = queue.ring[slot_of(queue, i)];
        // kept never passes i, so each write lands on a slot already read and the order is kept.
        if (message.window != window) queue.ring[slot_of(queue, kept++)] = message;
    }
    queue.count = kept;
}
