// The web build's rand() is the GNU C library's: the same seed draws the
// same menu field as the native Linux game. Held against glibc itself.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gnu_random.h"

namespace {

#ifdef __GLIBC__
TEST(GnuRandom, DrawsWhatGlibcDraws) {
    // 0 (taken as 1), small seeds, a menu clock, and seeds past 2^31 that
    // fill the table from a negative number.
    const uint32_t seeds[] = {0, 1, 2, 2008, 12345, 4071234, 0x7FFFFFFFu, 0x80000000u, 0xC0FFEE00u, 0xFFFFFFFFu};
    for (const uint32_t seed : seeds) {
        std::srand(seed);
        GnuSeedRandom(seed);
        for (int i = 0; i < 2000; ++i) {
            const int expected = std::rand();
            ASSERT_EQ(GnuRandom(), expected) << "seed " << seed << ", draw " << i;
        }
    }
}
#endif

TEST(GnuRandom, DrawsStayInRangeAndASeedRepeats) {
    GnuSeedRandom(77);
    int32_t first[64];
    for (int32_t& value : first) {
        value = GnuRandom();
        EXPECT_GE(value, 0);
    }
    GnuSeedRandom(77);
    for (const int32_t value : first) EXPECT_EQ(GnuRandom(), value);
}

}  // namespace
