#include "sim/wide_math.h"

#include <cmath>

namespace {

uint64_t unsigned_magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

Wide128 negate(Wide128 v) {
    const uint64_t lo = ~v.lo + 1;
    const uint64_t hi = ~v.hi + (lo == 0 ? 1 : 0);
    return Wide128{lo, hi};
}

// The full 128-bit product of two unsigned 64-bit values, from 32-bit halves.
Wide128 unsigned_product(uint64_t a, uint64_t b) {
    const uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
    const uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
    const uint64_t low = a_lo * b_lo;
    const uint64_t cross1 = a_hi * b_lo;
    const uint64_t cross2 = a_lo * b_hi;
    const uint64_t high = a_hi * b_hi;
    const uint64_t middle = (low >> 32) + (cross1 & 0xFFFFFFFFu) + (cross2 & 0xFFFFFFFFu);
    return Wide128{(middle << 32) | (low & 0xFFFFFFFFu),
                   high + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32)};
}

// The low 64 bits of n / d for unsigned n, by shifting and subtracting; only
// quotients past 64 bits come here.
uint64_t unsigned_quotient_low(Wide128 n, uint64_t d) {
    uint64_t remainder = 0;
    uint64_t quotient = 0;
    for (int bit = 127; bit >= 0; --bit) {
        const uint64_t next = bit >= 64 ? (n.hi >> (bit - 64)) & 1 : (n.lo >> bit) & 1;
        // The remainder stays below d, so doubling it overflows by at most
        // one bit: carry says so.
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | next;
        quotient <<= 1;
        if (carry || remainder >= d) {
            remainder -= d;
            quotient |= 1;
        }
    }
    return quotient;
}

int leading_zeros(uint64_t v) {
    int count = 0;
    for (uint64_t probe = uint64_t{1} << 63; probe != 0 && (v & probe) == 0; probe >>= 1) ++count;
    return count;
}

}  // namespace

Wide128 wide_product(int64_t a, int64_t b) {
    const Wide128 product = unsigned_product(unsigned_magnitude(a), unsigned_magnitude(b));
    return (a < 0) != (b < 0) ? negate(product) : product;
}

Wide128 wide_sub(Wide128 a, Wide128 b) {
    const uint64_t lo = a.lo - b.lo;
    const uint64_t hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return Wide128{lo, hi};
}

bool wide_is_zero(Wide128 v) { return v.lo == 0 && v.hi == 0; }

double wide_to_double(Wide128 v) {
    const bool negative = (v.hi >> 63) != 0;
    const Wide128 m = negative ? negate(v) : v;
    double value = 0.0;
    if (m.hi == 0) {
        value = static_cast<double>(m.lo);
    } else {
        // Keep the top 64 bits and fold every bit shifted out into the lowest
        // one: with more than two bits beyond a double's 53, the one rounding
        // of the conversion below then comes out as that of the whole value.
        const int shift = 64 - leading_zeros(m.hi);
        const uint64_t top = shift == 64 ? m.hi : (m.hi << (64 - shift)) | (m.lo >> shift);
        const bool lost = shift == 64 ? m.lo != 0 : (m.lo << (64 - shift)) != 0;
        value = std::ldexp(static_cast<double>(top | (lost ? 1u : 0u)), shift);
    }
    return negative ? -value : value;
}

int64_t wide_mul_div(int64_t a, int64_t b, int64_t d) {
    const Wide128 product = unsigned_product(unsigned_magnitude(a), unsigned_magnitude(b));
    const uint64_t divisor = unsigned_magnitude(d);
    const uint64_t quotient = product.hi == 0 ? product.lo / divisor
                                              : unsigned_quotient_low(product, divisor);
    const bool negative = ((a < 0) != (b < 0)) != (d < 0);
    return static_cast<int64_t>(negative ? 0 - quotient : quotient);
}

int32_t wrap_to_i32(int64_t base, int64_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(base) +
                                                      static_cast<uint64_t>(offset)));
}

int32_t wrap_diff_to_i32(int64_t base, int64_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(base) -
                                                      static_cast<uint64_t>(offset)));
}
