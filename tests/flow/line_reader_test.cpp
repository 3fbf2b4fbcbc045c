/*
 * Tests the line reader against scrambled files in a temporary directory, checking the code
 * read_line returns and the text it leaves in reader.line on each call. Most tests go through
 * read_back: open, read until the first nonzero code, then make one more call. The case table and
 * the generated files pin down the line-end rules, the length limits, the end-of-data codes and
 * reading across refills. Further tests cover next_line, failed opens, a file shrunk after
 * opening, unscrambling and a double close.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "flow/line_reader.h"
#include "support/reference_reader.h"
#include "support/scrambled_file.h"
#include "support/temp_dir.h"

namespace {

// Opens text (scrambled) through the reader and collects what read_line
// delivers up to the first code other than 0, then one call more, which
// must repeat a failure or report the end.
std::vector<ReferenceLine> read_back(const std::string& text) {
    // Each call gets its own TempDir, so one case's f.dat cannot carry over into the next.
    TempDir dir;
    write_scrambled("f.dat", text);
    LineReader reader;
    EXPECT_EQ(open_reader(reader, "f.dat"), 0);
    std::vector<ReferenceLine> got;
    // The guard caps the loop at 100000 calls, so a reader that kept returning LINE_OK without
    // advancing fails the comparison instead of hanging the test.
    for (int guard = 0; guard < 100000; ++guard) {
        const int32_t code = read_line(reader);
        got.push_back({code, reader.line});
        // The nonzero entry is kept, so every expected list ends with that code followed by the
        // entry from the extra call below.
        if (code != LINE_OK) break;
    }
    // The extra call checks what the reader does after stopping: in the tables a failure code
    // comes back again with an empty line, while 8 (data ended inside a line) is followed by 6
    // with an empty line.
    got.push_back({read_line(reader), reader.line});
    close_reader(reader);
    return got;
}

struct ReaderCase {
    const char* name;
    std::string text;
    std::vector<ReferenceLine> expected;
};

TEST(LineReader, DeliversLinesAndReportsHowTheyEnded) {
    const std::string x248(248, 'x');
    const std::string x249(249, 'x');
    const std::string x250(250, 'x');
    // In the cases, 0 is a line ended by CR LF, 8 the last line ended by the end of the data and 6
    // the call after that; 1 is a bare LF, 2 a CR not followed by LF, 3 a NUL byte. Up to 248
    // characters are taken with CR LF, and 249 at the data end, but 249 with CR LF gives 5 and 250
    // gives 4 either way. A failing line's text is not delivered: "abc\n" yields an empty line,
    // and a CR at the data end stays in the line.
    const std::vector<ReaderCase> cases = {
        {"empty file", "", {{8, ""}, {6, ""}}},
        {"abc without a line end", "abc", {{8, "abc"}, {6, ""}}},
        {"abc with CR LF", "abc\r\n", {{0, "abc"}, {8, ""}, {6, ""}}},
        {"abc with a bare LF", "abc\n", {{1, ""}, {1, ""}}},
        {"bare LFs", "\n\n\n", {{1, ""}, {1, ""}}},
        {"bare LF after a good line", "ok\r\nabc\ndef\r\n", {{0, "ok"}, {1, ""}, {1, ""}}},
        {"lone CR", "ab\rc\r\n", {{2, ""}, {2, ""}}},
        {"two CRs", "ab\r\r\n", {{2, ""}, {2, ""}}},
        {"CR at the very end", "abc\r", {{8, "abc\r"}, {6, ""}}},
        {"NUL byte", std::string("ab\0cd\r\n", 7), {{3, ""}, {3, ""}}},
        {"empty lines", "\r\n\r\nz", {{0, ""}, {0, ""}, {8, "z"}, {6, ""}}},
        {"248 characters and CR LF", x248 + "\r\n", {{0, x248}, {8, ""}, {6, ""}}},
        {"249 characters and CR LF", x249 + "\r\n", {{5, ""}, {5, ""}}},
        {"250 characters and CR LF", x250 + "\r\n", {{4, ""}, {4, ""}}},
        {"249 characters, last line", x249, {{8, x249}, {6, ""}}},
        {"250 characters, last line", x250, {{4, ""}, {4, ""}}},
    };
    // SCOPED_TRACE names the failing case, since the comparison prints only the two vectors.
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_back(c.text), c.expected);
    }
}

TEST(LineReader, AFileOfExactly600BytesEndingInCrLf) {
    // Ten lines of 58 characters plus CR LF take 10 × 60 = 600 bytes, so the data ends exactly
    // after a line end and the reader must still report the empty last line with 8, then 6.
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) lines.push_back(std::string(58, static_cast<char>('a' + i)));
    const std::string text = crlf_lines(lines);
    ASSERT_EQ(text.size(), 600u);
    std::vector<ReferenceLine> expected;
    for (const std::string& line : lines) expected.push_back({0, line});
    expected.push_back({8, ""});
    expected.push_back({6, ""});
    EXPECT_EQ(read_back(text), expected);
}

// Files of several kilobytes, lines of every length the reader takes, read
// back exactly across every refill; the total length varies so that the
// refills fall on every kind of boundary.
TEST(LineReader, LongFilesReadBackExactlyAcrossRefills) {
    // A fixed seed makes every run build the same files.
    std::mt19937 random(20240611);
    for (int file = 0; file < 40; ++file) {
        std::vector<std::string> lines;
        size_t size = 0;
        // File 0 aims at 3000 bytes and file 39 at 3000 + 39 × 137 = 8343; the loop stops at the
        // first line that reaches the target, so a file overshoots by at most 250 bytes.
        const size_t target = 3000 + static_cast<size_t>(file) * 137;
        while (size < target) {
            const size_t length = random() % 249;  // 0..248
            std::string line;
            // Characters run from ' ' through '~', so no CR, LF or NUL enters a line.
            for (size_t i = 0; i < length; ++i) line += static_cast<char>(' ' + random() % 95);
            // Counts the two bytes of CR LF that crlf_lines adds to each line, as the 600-byte
            // test shows.
            size += length + 2;
            lines.push_back(line);
        }
        std::string text = crlf_lines(lines);
        const bool last_line_open = file % 2 == 1;
        if (last_line_open) text.resize(text.size() - 2);  // the last line ends with the data

        std::vector<ReferenceLine> expected;
        for (const std::string& line : lines) expected.push_back({0, line});
        // Without the final CR LF the last line itself carries 8; with it, the reader reports one
        // more, empty line with 8.
        if (last_line_open) {
            expected.back().code = 8;
        } else {
            expected.push_back({8, ""});
        }
        expected.push_back({6, ""});
        SCOPED_TRACE("file " + std::to_string(file));
        EXPECT_EQ(read_back(text), expected);
    }
}

// Arbitrary bytes, rich in line ends and NULs, split exactly as the plain
// model of the reader splits them.
TEST(LineReader, AgreesWithThePlainModelOnArbitraryData) {
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\0', '/'};
    for (int file = 0; file < 300; ++file) {
        std::string text;
        const size_t length = random() % 4000;
        // Two files in three use only a, b, c and CR LF; the rest draw from the six-byte alphabet,
        // where bare LFs, lone CRs and NULs usually stop reading early.
        const bool lines_only = file % 3 != 0;  // mostly well-formed, so reading goes far
        for (size_t i = 0; i < length; ++i) {
            if (lines_only) {
                // A CR LF is drawn once in 40, so lines average about 39 characters and mostly
                // stay under the length limit.
                text += random() % 40 == 0 ? std::string("\r\n") : std::string(1, 'a' + random() % 3);
            } else {
                text += alphabet[random() % sizeof alphabet];
            }
        }
        std::vector<ReferenceLine> expected = reference_lines(text);
        // Mirrors read_back's extra call: 6 after an 8, otherwise the same failure code again.
        expected.push_back(expected.back().code == 8 ? ReferenceLine{6, ""}
                                                     : ReferenceLine{expected.back().code, ""});
        SCOPED_TRACE("file " + std::to_string(file));
        // ASSERT stops at the first mismatching file, so a broken reader reports one file instead
        // of up to 300.
        ASSERT_EQ(read_back(text), expected);
    }
}

TEST(LineReader, NextLineSkipsCommentsButNotEmptyLines) {
    TempDir dir;
    write_scrambled("a.dat", "/ a comment\r\n//\r\nMH103\r\n\r\n/ last");
    LineReader reader;
    ASSERT_EQ(open_reader(reader, "a.dat"), 0);
    ASSERT_EQ(next_line(reader), 0);
    EXPECT_STREQ(reader.line, "MH103");
    EXPECT_EQ(reader.line_number, 3);
    ASSERT_EQ(next_line(reader), 0);
    EXPECT_STREQ(reader.line, "");
    // The trailing "/ last" ends with the data and is skipped, so next_line returns 1 with
    // last_code LINE_PAST_END rather than a malformed-line code.
    EXPECT_EQ(next_line(reader), 1) << "the last line is a comment: nothing is left";
    EXPECT_EQ(reader.last_code, LINE_PAST_END);
    close_reader(reader);
}

TEST(LineReader, NextLineFailsOnAMalformedLine) {
    TempDir dir;
    write_scrambled("a.dat", "good\r\nbad\nmore\r\n");
    LineReader reader;
    ASSERT_EQ(open_reader(reader, "a.dat"), 0);
    EXPECT_EQ(next_line(reader), 0);
    // next_line turns the reader's bare-LF code into 1 and keeps the code in last_code;
    // line_number 2 points at "bad".
    EXPECT_EQ(next_line(reader), 1);
    EXPECT_EQ(reader.last_code, LINE_BARE_LF);
    EXPECT_EQ(reader.line_number, 2);
    close_reader(reader);
}

TEST(LineReader, MissingFilesAndDirectoriesCannotBeOpened) {
    TempDir dir;
    std::filesystem::create_directory("folder.dat");
    // Each open fails with 1, read_line on the unopened reader returns LINE_PAST_END, and
    // close_reader is still called, as after a successful open.
    for (const char* path : {"missing.dat", "folder.dat", ""}) {
        SCOPED_TRACE(path);
        LineReader reader;
        EXPECT_EQ(open_reader(reader, path), 1);
        EXPECT_EQ(read_line(reader), LINE_PAST_END);
        close_reader(reader);
    }
}

// Bytes that cannot be read (the file was cut short after it was opened)
// end the reading with a malformed line, never with a quietly shorter file.
TEST(LineReader, AFileCutShortWhileReadIsNotTakenForAShorterOne) {
    TempDir dir;
    std::vector<std::string> lines(40, std::string(30, 'q'));
    write_scrambled("cut.dat", crlf_lines(lines));
    LineReader reader;
    ASSERT_EQ(open_reader(reader, "cut.dat"), 0);
    // The cut comes after open_reader, which has already recorded file_size.
    std::filesystem::resize_file("cut.dat", 700);
    int32_t code = LINE_OK;
    int ok_lines = 0;
    while ((code = read_line(reader)) == LINE_OK) ++ok_lines;
    EXPECT_EQ(code, LINE_NUL);
    EXPECT_EQ(ok_lines, 700 / 32);
    close_reader(reader);
}

TEST(LineReader, UnscramblesEveryByte) {
    TempDir dir;
    {
        // Written with a plain ofstream instead of write_scrambled, so these exact bytes are on
        // disk and read_line must unscramble each of them.
        std::ofstream out("abc.dat", std::ios::binary);
        out << "\x6E\x6D\x6C\x02\x05";
    }
    LineReader reader;
    ASSERT_EQ(open_reader(reader, "abc.dat"), 0);
    EXPECT_EQ(reader.file_size, 5u);
    EXPECT_EQ(read_line(reader), LINE_OK);
    EXPECT_STREQ(reader.line, "abc");
    close_reader(reader);
    // close_reader clears reader.file, which lets the second call below pass.
    EXPECT_EQ(reader.file, nullptr);
    close_reader(reader);  // closing twice is harmless
}

}  // namespace
