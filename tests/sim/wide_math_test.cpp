#include "sim/wide_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();
constexpr int64_t D33 = (int64_t{1} << 32) - 1;  // the widest 32-bit difference

struct MulDivCase {
    int64_t a, b, d;
    int64_t quotient;
};

// Cases whose quotient is known without a wide type; they hold on every target.
TEST(WideMath, MulDivTruncatesTowardZero) {
    const MulDivCase cases[] = {
        {7, 3, 2, 10},
        {-7, 3, 2, -10},
        {7, -3, 2, -10},
        {7, 3, -2, -10},
        {-7, -3, -2, -10},
        {0, -5, 3, 0},
        // products past 64 bits whose quotient fits
        {D33, D33, D33, D33},
        {-D33, D33, D33, -D33},
        {D33, -D33, -1 - D33 + 1, D33},
        {I64_MAX, 4, 8, I64_MAX / 2},
        {I64_MIN, 2, 4, I64_MIN / 2},
        // quotient past 64 bits: its low 64 bits, as a cast would cut it
        {I64_MAX, I64_MAX, 1, 1},
        {int64_t{1} << 40, int64_t{1} << 40, 1, 0},
        {(int64_t{1} << 40) + 3, int64_t{1} << 40, 1, int64_t{3} << 40},
    };
    for (const MulDivCase& c : cases) {
        EXPECT_EQ(wide_mul_div(c.a, c.b, c.d), c.quotient) << c.a << " * " << c.b << " / " << c.d;
    }
}

TEST(WideMath, ProductsAndDifferences) {
    EXPECT_TRUE(wide_is_zero(wide_sub(wide_product(D33, -D33), wide_product(-D33, D33))));
    EXPECT_FALSE(wide_is_zero(wide_product(1, 1)));
    const Wide128 big = wide_product(D33, D33);  // (2^32 - 1)^2 = 2^64 - 2^33 + 1
    EXPECT_EQ(big.hi, 0u);
    EXPECT_EQ(big.lo, 0xFFFFFFFE00000001u);
    const Wide128 negative = wide_product(-(int64_t{1} << 40), int64_t{1} << 40);
    EXPECT_EQ(negative.hi, ~uint64_t{0} << 16);
    EXPECT_EQ(negative.lo, 0u);
    EXPECT_TRUE(wide_is_zero(wide_sub(wide_product(I64_MIN, I64_MIN), wide_product(I64_MIN, I64_MIN))));
}

// Doubles of values past 64 bits round to nearest, ties to even.
TEST(WideMath, ToDoubleRoundsOnce) {
    EXPECT_EQ(wide_to_double(wide_product(0, 5)), 0.0);
    EXPECT_EQ(wide_to_double(wide_product(-3, 5)), -15.0);
    EXPECT_EQ(wide_to_double(wide_product(int64_t{1} << 40, int64_t{1} << 40)), 0x1p80);
    // 2^70 + 2^17: exactly halfway between two doubles with the even one below.
    const Wide128 tie = wide_sub(wide_product(int64_t{1} << 35, int64_t{1} << 35),
                                 wide_product(-(int64_t{1} << 17), 1));
    EXPECT_EQ(wide_to_double(tie), 0x1p70);
    // 2^70 + 2^17 + 1: just past halfway, so up.
    const Wide128 past = wide_sub(tie, wide_product(-1, 1));
    EXPECT_EQ(wide_to_double(past), 0x1p70 + 0x1p18);
    EXPECT_EQ(wide_to_double(wide_sub(wide_product(0, 0), past)), -(0x1p70 + 0x1p18));
    EXPECT_EQ(wrap_to_i32(I64_MAX, 1), 0);
    EXPECT_EQ(wrap_to_i32(5, (int64_t{1} << 32) - 7), -2);
    EXPECT_EQ(wrap_diff_to_i32(5, 7), -2);
    EXPECT_EQ(wrap_diff_to_i32(I64_MIN, 1), -1);
}

#ifdef __SIZEOF_INT128__
__extension__ typedef __int128 builtin_wide;

// Where the compiler has a 128-bit integer, the results match it on random
// 33-bit differences and on extremes.
TEST(WideMath, MatchesTheBuiltInWideInteger) {
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<int64_t> diff(-D33, D33);
    const int64_t extremes[] = {0, 1, -1, D33, -D33, I64_MAX, I64_MIN, 12345, -987654321};
    for (int i = 0; i < 200000; ++i) {
        int64_t a = diff(random), b = diff(random), c = diff(random), d = diff(random);
        if (i < 729) {
            a = extremes[i % 9];
            b = extremes[(i / 9) % 9];
            c = extremes[(i / 81) % 9];
        }
        if (d == 0) d = 1;
        if (i % 3 == 0) d = diff(random) % 1000 + 1001;  // small divisors: wide quotients
        const builtin_wide expect = builtin_wide{a} * b / d;
        ASSERT_EQ(wide_mul_div(a, b, d), static_cast<int64_t>(expect)) << a << " " << b << " " << d;
        ASSERT_EQ(wrap_to_i32(c, wide_mul_div(a, b, d)), static_cast<int32_t>(c + expect));
        ASSERT_EQ(wrap_diff_to_i32(c, wide_mul_div(a, b, d)), static_cast<int32_t>(c - expect));
        if (a == I64_MIN || b == I64_MIN || c == I64_MIN || d == I64_MIN) continue;
        const builtin_wide expect_diff = builtin_wide{a} * b - builtin_wide{c} * d;
        const Wide128 diff128 = wide_sub(wide_product(a, b), wide_product(c, d));
        ASSERT_EQ(wide_to_double(diff128), static_cast<double>(expect_diff));
        ASSERT_EQ(wide_is_zero(diff128), expect_diff == 0);
    }
}
#endif

}  // namespace
