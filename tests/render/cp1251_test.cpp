/*
 * Tests the CP1251 helpers: the constexpr cp1251 literal converter, checked at compile time and at
 * run time, the mapping between bytes and Unicode in both directions, and utf8_next's decoding of
 * single UTF-8 sequences, which returns -1 for any malformed one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "render/cp1251.h"

namespace {

constexpr auto DEFEAT = cp1251("Проигрыш!!!!!");
// Thirteen characters give thirteen bytes and a terminator at index 13, so each character, letter
// or '!', takes one byte.
static_assert(DEFEAT.bytes[0] == '\xCF' && DEFEAT.bytes[7] == '\xF8' && DEFEAT.bytes[13] == '\0');
static_assert(cp1251("Ёё№")[0] == '\xA8' && cp1251("Ёё№")[1] == '\xB8' && cp1251("Ёё№")[2] == '\xB9');

TEST(Cp1251, EveryByteRoundTripsThroughUnicode) {
    for (int b = 1; b < 256; ++b) {
        const uint32_t code = cp1251_to_unicode(static_cast<uint8_t>(b));
        // 0x98 is the one byte expected to have no character, and it yields 0 instead of a code.
        if (b == 0x98) {
            EXPECT_EQ(code, 0u);
            continue;
        }
        EXPECT_EQ(cp1251_from_unicode(code), b) << b;
    }
}

TEST(Cp1251, CharactersOutsideTheCodePageHaveNoByte) {
    EXPECT_EQ(cp1251_from_unicode(0x00E9), -1);  // é
    EXPECT_EQ(cp1251_from_unicode(0x4E2D), -1);  // 中
    EXPECT_EQ(cp1251_from_unicode(0), 0);
}

TEST(Cp1251, LiteralsKeepAsciiAndQuotes) {
    constexpr auto hint = cp1251("кнопки \"вверх\" ");
    // Six letters and a space put the first quote at 7; five letters fill 8..12, the closing quote
    // is 13 and the space 14, for 15 bytes.
    EXPECT_EQ(std::strlen(hint), 15u);
    EXPECT_EQ(hint.bytes[7], '"');
    EXPECT_EQ(hint.bytes[14], ' ');
}

TEST(Utf8Next, MalformedAndOverlongSequencesAreRefused) {
    const struct { const char* bytes; size_t length; int32_t code; } cases[] = {
        {"\xD0\x96", 2, 0x0416},
        {"\xE2\x84\x96", 3, 0x2116},
        {"\xD0", 1, -1},            // cut short
        {"\xC0\x80", 2, -1},        // overlong NUL
        {"\xE0\x80\x8A", 3, -1},    // overlong line feed
        {"\x80", 1, -1},            // continuation without a lead
        {"\xD0\x41", 2, -1},        // lead without a continuation
    };
    for (const auto& c : cases) {
        size_t pos = 0;
        EXPECT_EQ(utf8_next(c.bytes, c.length, &pos), c.code) << c.length;
    }
}

}  // namespace
