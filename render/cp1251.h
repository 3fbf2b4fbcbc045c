// Windows-1251, the code page of every screen text and data file: the font
// draws glyph b for byte b. Texts are written readably in UTF-8 and turned
// into single-byte strings here, at compile time for the game's own texts.
#pragma once

#include <cstddef>
#include <cstdint>

// Unicode code points of the bytes 0x80..0xFF; 0 where the code page has no
// character (0x98). Bytes below 0x80 are ASCII.
inline constexpr uint16_t CP1251_UPPER_HALF[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// The byte for a code point, or -1 when Windows-1251 has no such character.
constexpr int cp1251_from_unicode(uint32_t code_point) {
    if (code_point < 0x80) return static_cast<int>(code_point);
    for (int i = 0; i < 128; ++i) {
        if (CP1251_UPPER_HALF[i] != 0 && CP1251_UPPER_HALF[i] == code_point) return 0x80 + i;
    }
    return -1;
}

// The code point of a byte, or 0 for the one byte without a character.
constexpr uint32_t cp1251_to_unicode(uint8_t byte) {
    return byte < 0x80 ? byte : CP1251_UPPER_HALF[byte - 0x80];
}

// Writes the UTF-8 form of a code point into out; returns its length (1..4).
constexpr size_t utf8_encode(uint32_t code, char (&out)[4]) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// Decodes one UTF-8 sequence at text[*pos] (advancing *pos); returns the code
// point, or -1 for a malformed sequence.
constexpr int32_t utf8_next(const char* text, size_t length, size_t* pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(*pos);
    int extra = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        *pos += 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return -1;
    }
    if (*pos + extra >= length) return -1;
    for (int k = 1; k <= extra; ++k) {
        const uint8_t next = byte(*pos + k);
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms would let a text smuggle in a NUL or a line end.
    constexpr uint32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF) return -1;
    *pos += static_cast<size_t>(extra) + 1;
    return static_cast<int32_t>(code);
}

// A Windows-1251 string made from a UTF-8 literal at compile time.
template <size_t N>
struct Cp1251Text {
    char bytes[N] = {};
    constexpr const char* c_str() const { return bytes; }
    constexpr operator const char*() const { return bytes; }
};

// Reached only when a literal holds a character that Windows-1251 lacks:
// calling it stops the compilation.
void cp1251_literal_has_a_character_the_code_page_lacks();

// cp1251("Проигрыш!!!!!") is the single-byte string of that text.
template <size_t N>
consteval Cp1251Text<N> cp1251(const char (&utf8)[N]) {
    Cp1251Text<N> out;
    size_t pos = 0;
    size_t written = 0;
    const size_t length = N - 1;  // without the literal's NUL
    while (pos < length) {
        const int32_t code = utf8_next(utf8, length, &pos);
        const int byte = code < 0 ? -1 : cp1251_from_unicode(static_cast<uint32_t>(code));
        if (byte < 0) cp1251_literal_has_a_character_the_code_page_lacks();
        out.bytes[written++] = static_cast<char>(byte);
    }
    out.bytes[written] = '\0';
    return out;
}
