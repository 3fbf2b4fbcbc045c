// Exact integer arithmetic for products of two 32-bit differences, which need
// up to 67 bits. The value is kept as two 64-bit halves, so that every target
// gets the same results, 32-bit ones included (they have no 128-bit integer).
#pragma once

#include <cstdint>

// A signed 128-bit value in two's complement.
struct Wide128 {
    uint64_t lo;
    uint64_t hi;
};

// The exact product a * b.
Wide128 wide_product(int64_t a, int64_t b);

// a - b, wrapping like two's complement (never wraps for sums of products of
// 64-bit values).
Wide128 wide_sub(Wide128 a, Wide128 b);

bool wide_is_zero(Wide128 v);

// The nearest double (ties to even), as a conversion of a built-in integer.
double wide_to_double(Wide128 v);

// a * b / d with the product exact and the quotient truncated toward zero,
// as C's division does; the result is the low 64 bits of that quotient (all
// of it whenever it fits). d must not be 0.
int64_t wide_mul_div(int64_t a, int64_t b, int64_t d);

// base + offset cut to 32 bits, as a cast of the exact sum to int32_t cuts
// it (its low 32 bits), without overflowing on the way.
int32_t wrap_to_i32(int64_t base, int64_t offset);
// base - offset, cut the same way.
int32_t wrap_diff_to_i32(int64_t base, int64_t offset);
