// The picture the back-end probe shows: every pixel different from its
// neighbours in every channel's bits, so a screenshot shows at once whether
// pixels moved, blurred or lost bits on their way to the screen.
#pragma once

#include <cstdint>

inline uint16_t ProbePatternPixel(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 13;
    return static_cast<uint16_t>(h);
}
