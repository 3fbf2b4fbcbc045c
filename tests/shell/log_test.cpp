/*
 * Tests that a LogFile replaces any earlier Log.txt, starts it with "start log" and ends it with
 * "theend" when destroyed, and splits a written text at its newlines. It also checks that a line
 * is dropped quietly when the file cannot be opened while later lines are still written, and that
 * lines stay whole when two threads write at once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "shell/log.h"
#include "support/read_lines.h"
#include "support/temp_dir.h"

namespace {

TEST(LogFile, StartsEmptyAndEndsWithTheend) {
    TempDir dir;
    {
        std::ofstream old("Log.txt");
        old << "a line of an earlier run\n";
    }
    {
        LogFile log;
        log.Write("GameInit passed");
        log.Write("two\nlines");
    }
    EXPECT_EQ(read_lines("Log.txt"),
              (std::vector<std::string>{"start log", "GameInit passed", "two", "lines", "theend"}));
}

TEST(LogFile, AMissingFolderLosesLinesQuietly) {
    TempDir dir;
    LogFile log;
    std::filesystem::remove("Log.txt");
    // A folder at the log's path makes opening fail. The test expects "lost" to vanish without an
    // error and, once the folder is gone, the next Write to make a new file holding only "kept",
    // with no "start log" before it.
    std::filesystem::create_directory("Log.txt");  // cannot be opened as a file
    log.Write("lost");
    std::filesystem::remove("Log.txt");
    log.Write("kept");
    EXPECT_EQ(read_lines("Log.txt"), (std::vector<std::string>{"kept"}));
}

TEST(LogFile, WritesFromTwoThreadsNeverOverlap) {
    TempDir dir;
    constexpr int LINES_PER_THREAD = 2000;
    {
        LogFile log;
        auto writer = [&log](char who) {
            char line[64];
            for (int i = 0; i < LINES_PER_THREAD; ++i) {
                std::snprintf(line, sizeof line, "debug, %c line=%05d, x=%d, y=%d", who, i, i * 7, -i);
                log.Write(line);
            }
        };
        std::thread a(writer, 'a');
        std::thread b(writer, 'b');
        a.join();
        b.join();
    }
    const auto lines = read_lines("Log.txt");
    ASSERT_EQ(lines.size(), 2u + 2 * LINES_PER_THREAD);
    EXPECT_EQ(lines.front(), "start log");
    EXPECT_EQ(lines.back(), "theend");
    std::set<std::string> seen(lines.begin() + 1, lines.end() - 1);
    for (char who : {'a', 'b'}) {
        for (int i = 0; i < LINES_PER_THREAD; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "debug, %c line=%05d, x=%d, y=%d", who, i, i * 7, -i);
            EXPECT_EQ(seen.count(line), 1u) << line;
        }
    }
}

}  // namespace
