// A small level as the lines of its source, for tests to change and write.
#pragma once

#include <string>
#include <vector>

// The player in slot 0 at (100, 240), one bot at (540, 240), a thin wall
// from (300, 100) to (310, 380) and one along the top edge, the portal at
// the right edge, two text lines. Index i is line i + 1 of the file.
inline std::vector<std::string> small_level() {
    return {"MH103", "am", "0", "np", "1", "nw", "1", "pjs",
            "p-j", "100", "240", "90", "0", "20", "150",
            "p-j", "540", "240", "270", "4", "15", "120",
            "walls",
            "cw-al", "300", "310", "100", "380",
            "cw-al", "0", "639", "0", "5",
            "portal", "600", "639", "200", "280",
            "nazur", "Привет, пилот!", "Вторая строка", "theend"};
}

inline std::string lf_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}
