// A plain model of how the scrambled line reader splits its data: the whole
// unscrambled text in memory, no window. Tests and the fuzzer compare the
// real reader with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReferenceLine {
    int32_t code;
    std::string line;
    bool operator==(const ReferenceLine&) const = default;
};

// The results of successive read_line calls on data, up to and including
// the first that is not 0 (a line ended by CR LF).
inline std::vector<ReferenceLine> reference_lines(const std::string& data) {
    std::vector<ReferenceLine> out;
    size_t pos = 0;
    for (;;) {
        bool after_cr = false;
        int32_t code = -1;
        std::string line;
        for (size_t j = 0; j < 250 && code < 0; ++j) {
            if (pos + j >= data.size()) {
                code = 8;
                line = data.substr(pos, j);
            } else if (!after_cr) {
                const char c = data[pos + j];
                if (c == '\r') after_cr = true;
                if (c == '\n') code = 1;
                if (c == '\0') code = 3;
            } else if (data[pos + j] == '\n') {
                code = 0;
                line = data.substr(pos, j - 1);
                pos += j + 1;
            } else {
                code = 2;
            }
        }
        if (code < 0) code = after_cr ? 5 : 4;
        out.push_back({code, line});
        if (code != 0) return out;
    }
}
