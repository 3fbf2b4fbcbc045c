// The window's message queue: a ring of fixed capacity, so posting never
// allocates. Mouse motion is coalesced the way a window system does it: a
// motion that is still the newest message waiting takes the newer position
// instead of queueing another one. The quit message is a flag beside the
// ring, so it can always be posted and comes out once the ring is empty.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int MESSAGE_QUEUE_CAPACITY = 512;

struct MessageQueue {
    Message ring[MESSAGE_QUEUE_CAPACITY];
    int head = 0;   // index of the oldest message
    int count = 0;  // messages waiting in the ring
    bool quit_posted = false;
    int32_t quit_code = 0;
};

// Appends a message (WM_MOUSEMOVE coalesced with a newest pending motion).
// False when the ring is full.
bool QueuePush(MessageQueue& queue, const Message& message);

// Queues WM_QUIT: it is taken after every message already waiting.
void QueuePostQuit(MessageQueue& queue, int32_t exit_code);

// Takes the oldest message, or WM_QUIT once the ring is empty. False when
// nothing waits.
bool QueuePop(MessageQueue& queue, Message* out);

// Room left in the ring.
int QueueFree(const MessageQueue& queue);

// Drops every waiting message addressed to window (it has been destroyed).
void QueueForgetWindow(MessageQueue& queue, WindowHandle window);
