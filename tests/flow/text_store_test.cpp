/*
 * Tests the help-text store. check_file sizes a file up and records its name, init_store sizes the
 * buffers from that, append_text and append_line add entries, and load_text_file reads the
 * scrambled file into them. Entries lie end to end in one buffer, with lines[i] and lines[i+1]
 * bounding entry i. The tests follow the game's call order through load_help and cover size
 * limits, line ends, buffer room, a file that changes between check and load, and ownership on
 * re-init and move.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/text_store.h"
#include "support/scrambled_file.h"
#include "support/temp_dir.h"

namespace {

// The 79-character version line the game puts first.
const std::string VERSION(79, 'v');

// Line i of the store as the help page sees it.
std::string line_of(const TextStore& store, int32_t i) {
    // Entry i ends where entry i + 1 starts, so lines needs one pointer more than line_count;
    // stored file lines include their line feed.
    return std::string(store.lines[i], store.lines[i + 1]);
}

std::vector<std::string> all_lines(const TextStore& store) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < store.line_count; ++i) out.push_back(line_of(store, i));
    return out;
}

// check_file, init_store, the version line and load_text_file, as the game
// calls them; returns the store's lines.
std::vector<std::string> load_help(TextStore& store, const std::string& text) {
    write_scrambled("g_help.dat", text);
    EXPECT_EQ(store.check_file("g_help.dat"), TEXT_FILE_OK);
    // init_store follows check_file because it sizes the buffers from the file_size check_file
    // records.
    EXPECT_EQ(store.init_store(), 0);
    // Added with append_text, so the version line has no line feed, unlike the file's lines.
    EXPECT_EQ(store.append_text(VERSION.c_str()), 0);
    EXPECT_EQ(store.load_text_file(), 0);
    return all_lines(store);
}

TEST(TextStore, CheckFileBySize) {
    TempDir dir;
    std::filesystem::create_directory("folder");
    const struct {
        const char* name;
        int64_t size;  // -1: no such file
        int32_t result;
    } cases[] = {
        {"missing", -1, TEXT_FILE_MISSING},
        {"empty", 0, TEXT_FILE_EMPTY_OR_HUGE},
        {"one byte", 1, TEXT_FILE_OK},
        {"64000 bytes", 64000, TEXT_FILE_OK},
        {"64001 bytes", 64001, TEXT_FILE_TOO_LARGE},
        {"5 GB, sparse", int64_t{5} << 30, TEXT_FILE_EMPTY_OR_HUGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path() + "/" + c.name;
        if (c.size >= 0) {
            // Opening and closing creates the file empty; resize_file then gives it its size
            // without writing data.
            std::ofstream(path, std::ios::binary).close();
            std::filesystem::resize_file(path, static_cast<uintmax_t>(c.size));
        }
        TextStore store;
        EXPECT_EQ(store.check_file(path.c_str()), c.result);
        if (c.result == TEXT_FILE_OK) {
            EXPECT_EQ(store.file_size, c.size);
            EXPECT_EQ(std::string(store.file_name), path);
        } else {
            // On every refusal file_name stays empty; only a success records the size and the
            // path.
            EXPECT_STREQ(store.file_name, "");
        }
    }
    TextStore store;
    EXPECT_EQ(store.check_file("folder"), TEXT_FILE_MISSING) << "a directory is not a text file";
}

TEST(TextStore, TheVersionLineAndAFileOfTwoLines) {
    TempDir dir;
    TextStore store;
    // A nonzero offset shows that loading resets scroll_offset to 0.
    store.scroll_offset = 48;
    EXPECT_EQ(load_help(store, "a\r\nb"), (std::vector<std::string>{VERSION, "a\n", "b\n"}));
    EXPECT_EQ(store.line_count, 3);
    EXPECT_EQ(store.scroll_offset, 0);
    // The first entry starts at text itself, and the whole buffer reads as one NUL-terminated
    // string whose NUL sits at text_end.
    EXPECT_EQ(store.text, store.lines[0]);
    EXPECT_EQ(*store.text_end, '\0');
    EXPECT_EQ(std::string(store.text), VERSION + "a\nb\n");
}

TEST(TextStore, HowTheFileEndsAndBreaks) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;  // after the version line
    } cases[] = {
        {"trailing CR LF", "a\r\nb\r\n", {"a\n", "b\n", "\n"}},
        {"bare LF stops", "first\r\nsecond\nthird\r\n", {"first\n", "\n"}},
        {"lone CR stops", "x\ry\r\n", {"\n"}},
        {"comments are text", "/ not a comment here\r\n", {"/ not a comment here\n", "\n"}},
        {"a line too long stops", std::string(300, 'w') + "\r\nmore\r\n", {"\n"}},
    };
    // A trailing CR LF adds an empty last entry. When a line fails, the lines before it are kept
    // and the failed line is stored as a lone line feed. Lines starting with '/' are kept, unlike
    // with next_line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TextStore store;
        std::vector<std::string> expected = {VERSION};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(load_help(store, c.text), expected);
    }
}

TEST(TextStore, TheLargestFileOfTheShortestLinesFits) {
    TempDir dir;
    TextStore store;
    std::string text;
    // 32000 empty CR LF lines fill exactly 64000 bytes, the largest size check_file takes; stored
    // as lone line feeds, they take 32001 bytes with the final empty entry, plus the 79 of the
    // version line.
    for (int i = 0; i < 32000; ++i) text += "\r\n";
    const std::vector<std::string> lines = load_help(store, text);
    // The version line, 32000 empty lines and the empty entry after the last CR LF.
    EXPECT_EQ(store.line_count, 1 + 32000 + 1);
    EXPECT_EQ(lines.back(), "\n");
    EXPECT_LE(store.text_end - store.text, store.file_size + TEXT_STORE_SLACK - 1);
}

// The file is checked, then read again: one that grew in between fills
// the buffer and stops there instead of running past it.
TEST(TextStore, AFileThatGrewAfterTheCheckCannotOverrunTheBuffer) {
    TempDir dir;
    TextStore store;
    // check_file sees 7 bytes, then the file is rewritten to 500 × 6 = 3000 bytes, so loading
    // fills the buffers sized for 7 bytes and stops at their end, still returning 0.
    write_scrambled("g_help.dat", "short\r\n");
    ASSERT_EQ(store.check_file("g_help.dat"), TEXT_FILE_OK);
    ASSERT_EQ(store.init_store(), 0);
    ASSERT_EQ(store.append_text(VERSION.c_str()), 0);
    std::string big;
    for (int i = 0; i < 500; ++i) big += "help\r\n";
    write_scrambled("g_help.dat", big);
    EXPECT_EQ(store.load_text_file(), 0);
    EXPECT_LT(store.text_end - store.text, store.file_size + TEXT_STORE_SLACK);
    EXPECT_GT(store.line_count, 1);
}

TEST(TextStore, AppendsNeedABufferWithRoom) {
    TextStore store;
    EXPECT_EQ(store.append_text("x"), 1) << "no buffers before init_store";
    EXPECT_EQ(store.append_line("x"), 1);
    // file_size is set by hand instead of through check_file, which gives the 101-byte buffer.
    store.file_size = 1;
    ASSERT_EQ(store.init_store(), 0);  // 101 bytes
    // 99 bytes plus the NUL leave two free: append_line "q" needs three and fails, append_text "q"
    // fits, leaving one byte, which "" fits and "r" does not.
    EXPECT_EQ(store.append_text(std::string(99, 'p').c_str()), 0);
    EXPECT_EQ(store.append_line("q"), 1) << "q, its line feed and the NUL need three bytes";
    EXPECT_EQ(store.append_text("q"), 0);
    EXPECT_EQ(store.append_text(""), 0);
    EXPECT_EQ(store.append_text("r"), 1);
    // Each successful append_text starts an entry, the empty one included.
    EXPECT_EQ(store.line_count, 3);
    EXPECT_EQ(store.text_end, store.text + 100);
}

TEST(TextStore, InitStoreTwiceAndMovingKeepTheBuffersOwned) {
    TempDir dir;
    TextStore store;
    load_help(store, "one\r\ntwo\r\n");
    // Calling init_store again gives back the first buffers and starts empty.
    ASSERT_EQ(store.init_store(), 0);  // gives back the first buffers (the leak checker watches)
    EXPECT_EQ(store.line_count, 0);
    EXPECT_EQ(store.append_line("again"), 0);
    TextStore other;
    // Move assignment hands the buffers over; the moved-from store has a null text and refuses
    // appends with 1, like a store before init_store.
    other = std::move(store);
    EXPECT_EQ(store.text, nullptr);
    EXPECT_EQ(line_of(other, 0), "again\n");
    EXPECT_EQ(other.append_line("more"), 0);
    EXPECT_EQ(store.append_line("none"), 1);
}

TEST(TextStore, LoadingAFileThatVanishedAddsNothing) {
    TempDir dir;
    TextStore store;
    write_scrambled("g_help.dat", "a\r\n");
    ASSERT_EQ(store.check_file("g_help.dat"), TEXT_FILE_OK);
    ASSERT_EQ(store.init_store(), 0);
    // The file goes after check and init_store: load_text_file fails with 1 and adds nothing, and
    // with no version line appended here, line_count stays 0.
    std::filesystem::remove("g_help.dat");
    EXPECT_EQ(store.load_text_file(), 1);
    EXPECT_EQ(store.line_count, 0);
}

}  // namespace
