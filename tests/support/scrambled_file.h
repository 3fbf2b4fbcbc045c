// Writing the game's scrambled text files from plain strings in tests.
#pragma once

#include <fstream>
#include <string>
#include <vector>

// Every byte XOR 0x0F, the way the game's text files are stored.
inline std::string scramble(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(c ^ 0x0F);
    return out;
}

// Writes text scrambled to path, byte for byte (line ends as given).
inline void write_scrambled(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = scramble(text);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lines joined with CR LF after each one.
inline std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
