/*
 * Counts heap blocks by routing every allocation and release through count_allocation and
 * count_release, which bump two relaxed atomic counters read by heap_counts. Under
 * AddressSanitizer or ThreadSanitizer it registers malloc and free hooks with the sanitizer
 * runtime during static initialisation; otherwise it defines malloc, calloc, realloc, memalign,
 * aligned_alloc, posix_memalign and free over glibc's __libc_ functions. The leak check functions
 * consult LeakSanitizer only under AddressSanitizer.
 */
#include "support/heap_counter.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> live{0};

void count_allocation(const void* block) {
    // A failed allocation returns null and is not counted, and free(nullptr) releases nothing.
    if (block == nullptr) return;
    allocations.fetch_add(1, std::memory_order_relaxed);
    live.fetch_add(1, std::memory_order_relaxed);
}
void count_release(const void* block) {
    if (block != nullptr) live.fetch_sub(1, std::memory_order_relaxed);
}
}  // namespace

HeapCounts heap_counts() { return HeapCounts{allocations.load(), live.load()}; }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// The sanitizer owns malloc; it reports every block through its hooks. (The
// runtime exports the call; not every compiler ships its header.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void on_malloc(const volatile void* block, size_t) { count_allocation(const_cast<const void*>(block)); }
void on_free(const volatile void* block) { count_release(const_cast<const void*>(block)); }
const bool hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
}  // namespace

#else

// glibc lets a program replace malloc; operator new comes here too.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
void* memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
    void* block = __libc_malloc(size);
    count_allocation(block);
    return block;
}
void* calloc(size_t count, size_t size) {
    void* block = __libc_calloc(count, size);
    count_allocation(block);
    return block;
}
// A move to a new block counts as taking one and giving one back.
void* realloc(void* block, size_t size) {
    void* moved = __libc_realloc(block, size);
    // Resized in place: the block stays live, so neither count changes.
    if (moved == block) return moved;
    // A null result with nonzero size leaves the old block live; with size 0 the old block counts
    // as given back.
    if (moved != nullptr || size == 0) count_release(block);
    count_allocation(moved);
    return moved;
}
void* memalign(size_t alignment, size_t size) {
    void* block = __libc_memalign(alignment, size);
    count_allocation(block);
    return block;
}
// Goes through the replaced memalign, so the block is counted once.
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* block = memalign(alignment, size);
    if (block == nullptr) return 12;  // ENOMEM
    *out = block;
    return 0;
}
void free(void* block) {
    count_release(block);
    __libc_free(block);
}
}

#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
bool leak_sanitizer_present() { return true; }
// The recoverable check reports leaks without ending the program and returns 0 when it finds none.
bool no_unreachable_blocks() { return __lsan_do_recoverable_leak_check() == 0; }
#else
bool leak_sanitizer_present() { return false; }
bool no_unreachable_blocks() { return true; }
#endif
