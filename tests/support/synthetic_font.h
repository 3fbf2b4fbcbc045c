// A font made up for tests and benchmarks: every glyph row is derived from
// the character code and the row number, so that every glyph differs from
// its neighbours and every row of a glyph from the others.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline uint8_t synthetic_glyph_row(int code, int row) {
    return static_cast<uint8_t>(code ^ (row * 0x11) ^ (row << 6));
}

// Writes the 4,096-byte font file (plus extra trailing bytes, if asked).
inline bool write_synthetic_font(const std::string& path, int extra_bytes = 0) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    for (int code = 0; code < 256; ++code) {
        for (int row = 0; row < 16; ++row) std::fputc(synthetic_glyph_row(code, row), f);
    }
    for (int i = 0; i < extra_bytes; ++i) std::fputc(0xFF, f);
    return std::fclose(f) == 0;
}
