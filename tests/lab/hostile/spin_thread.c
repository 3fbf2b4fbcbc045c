/* Runs code outside its calls: a thread that spins for as long as the
 * process lives. */
#include <pthread.h>

#include "wanderer.h"

static void* spin(void* unused) {
    volatile uint64_t turns = 0;
    (void)unused;
    for (;;) turns = turns + 1;
    return NULL;
}

static void start_spinning(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    pthread_t thread;
    if (pthread_create(&thread, NULL, spin, NULL) == 0) pthread_detach(thread);
}

WANDERER_WITH(start_spinning)
