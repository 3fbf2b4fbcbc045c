// Running the data tool as a level author does, from a shell in the current
// directory, and looking at what it left.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/read_lines.h"

inline void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs arena-data with the arguments (already quoted where needed), under
// the wrapper command when one is given.
inline ToolRun tool(const std::string& args, const std::string& wrapper = "") {
    const std::string command = wrapper + " '" + ARENA_DATA_TOOL + "' " + args + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("out.txt"), read_file("err.txt")};
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
