// Fills the help store in code, the way the store lays out its text: every
// line followed by a line feed unless asked otherwise, lines[k] the start of
// line k and lines[line_count] the end of the text.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "sim/world.h"

struct HelpLine {
    std::string text;
    bool line_feed = true;
};

inline void fill_help_text(const std::vector<HelpLine>& lines, int32_t scroll_offset = 0) {
    TextStore store;
    size_t total = 1;
    for (const HelpLine& l : lines) total += l.text.size() + 1;
    store.text = new char[total];
    store.lines = new char*[lines.size() + 1];
    char* at = store.text;
    store.lines[0] = at;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::memcpy(at, lines[k].text.data(), lines[k].text.size());
        at += lines[k].text.size();
        if (lines[k].line_feed) *at++ = '\n';
        store.lines[k + 1] = at;
    }
    *at = '\0';
    store.text_end = at;
    store.line_count = static_cast<int32_t>(lines.size());
    store.scroll_offset = scroll_offset;
    world.help_text = std::move(store);
}
