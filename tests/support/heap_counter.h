// Counts the heap blocks a test program takes and gives back, malloc and
// operator new alike, on every thread. Link heap_counter.cpp into the test
// program itself: it replaces the allocator's entry points there (or, under
// a sanitizer, installs the sanitizer's allocation hooks).
#pragma once

#include <cstdint>

struct HeapCounts {
    int64_t allocations;  // blocks taken since the program started
    int64_t live;         // blocks taken and not yet given back
};

// The counts now; the counting starts before main.
HeapCounts heap_counts();

// Whether LeakSanitizer runs in this program; then no_unreachable_blocks asks
// it for blocks nothing points to any more (true when there are none).
bool leak_sanitizer_present();
bool no_unreachable_blocks();
