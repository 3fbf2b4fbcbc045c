/*
 * Tests pack_text and unpack_text, the pair that turns UTF-8 sources into the scrambled
 * Windows-1251 game files and back. The round trip must return the text exactly, and packed bytes
 * must match hand-computed ones. The game's own LineReader must read packed lines back. Input the
 * game cannot read is refused with its line and column, while unpacking keeps such places and
 * reports them as warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/line_reader.h"
#include "render/cp1251.h"
#include "support/temp_dir.h"
#include "tools/text_codec.h"

namespace {

// Fails the calling test with the finding's line:column when packing refuses the text, and still
// returns whatever was written to out.
std::string packed(const std::string& text) {
    std::string out;
    TextFinding error;
    EXPECT_TRUE(pack_text(text, out, error)) << error.line << ":" << error.column << " " << error.message;
    return out;
}

// A clean round trip must give no warnings, so any warning fails the test as well.
std::string unpacked(const std::string& bytes) {
    std::string out;
    TextFinding error;
    std::vector<TextFinding> warnings;
    EXPECT_TRUE(unpack_text(bytes, out, error, warnings)) << error.message;
    EXPECT_TRUE(warnings.empty());
    return out;
}

TEST(TextCodec, UnpackingAPackedTextGivesItBack) {
    const std::string every_letter =
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ\nабвгдеёжзийклмнопрстуфхцчшщъыьэюя\n";
    // The last text sits at both length limits: a line of 248 with its line end and a final line
    // of 249 without one, the longest each may be.
    const std::string texts[] = {
        "",
        "\n",
        "\n\n\n",
        every_letter,
        "Уровень 3: «Лабиринт» — № 7, цена 5 €…\nбез конца строки",
        "mixed ASCII and кириллица\n/ comment\n\ttab and ~ tilde\n",
        std::string(248, 'x') + "\n" + std::string(249, 'y'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Checks only text to bytes to text; the empty text must survive as empty too.
        EXPECT_EQ(unpacked(packed(text)), text);
    }
}

TEST(TextCodec, PackScramblesWindows1251WithCrLf) {
    // Each byte is XORed with 0x0F and LF becomes CR LF, so "abc\n" gives five bytes and 'a'
    // (0x61) becomes 0x6E.
    EXPECT_EQ(packed("abc\n"), "\x6E\x6D\x6C\x02\x05");
    EXPECT_EQ(packed("abc\r\n"), "\x6E\x6D\x6C\x02\x05") << "CR LF sources give the same file";
    // The three UTF-8 byte-order-mark bytes produce nothing in the packed file.
    EXPECT_EQ(packed("\xEF\xBB\xBF" "abc"), "\x6E\x6D\x6C") << "a byte-order mark is dropped";
    // Ж is 0xC6 in Windows-1251.
    EXPECT_EQ(packed("Ж"), std::string(1, static_cast<char>(0xC6 ^ 0x0F)));
}

// The packed file is what the game's own reader expects.
TEST(TextCodec, TheGameReadsPackedLinesBack) {
    // The packed file is written by hand and read with the game's LineReader, not with
    // unpack_text.
    TempDir dir;
    const std::string bytes = packed("Пилот\n/ note\n\nпоследняя");
    FILE* out = std::fopen("t.dat", "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    LineReader reader;
    ASSERT_EQ(open_reader(reader, "t.dat"), 0);
    // The game's reader yields Windows-1251 bytes, so Cyrillic lines are compared in that form.
    // The final line has no line end and comes back as LINE_LAST.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {LINE_OK, cp1251("Пилот").c_str()},
        {LINE_OK, "/ note"},
        {LINE_OK, ""},
        {LINE_LAST, cp1251("последняя").c_str()},
    };
    for (const auto& [code, line] : expected) {
        EXPECT_EQ(read_line(reader), code);
        EXPECT_EQ(std::string(reader.line), line);
    }
    close_reader(reader);
}

// Columns count characters, not bytes: in "ЖЖ😀" each two-byte Ж takes one column, so the emoji is
// at column 3.
TEST(TextCodec, PackRefusesWhatTheGameCannotReadWithItsPlace) {
    const struct {
        const char* name;
        std::string text;
        size_t line, column;
        const char* message;
    } cases[] = {
        {"a character outside the code page", "ok\nab中", 2, 3,
         "the character U+4E2D (中) has no Windows-1251 form"},
        {"Cyrillic counts one column", "ЖЖ😀", 1, 3, "the character U+1F600 (😀) has no Windows-1251 form"},
        {"malformed UTF-8", "one\ntwo\nx\xFFy", 3, 2, "malformed UTF-8"},
        {"cut-off sequence at the end", "x\xD0", 1, 2, "malformed UTF-8"},
        {"overlong line feed", "a\xC0\x8A", 1, 2, "malformed UTF-8"},
        {"lone CR", "ab\rcd\n", 1, 3, "a carriage return without a line feed after it"},
        {"NUL", std::string("a\0b", 3), 1, 2, "a NUL character, where the game stops reading"},
        {"a line of 249 and its end", std::string(249, 'x') + "\n", 1, 249,
         "the line has 249 characters; the game reads at most 248"},
        {"a last line of 250", "a\n" + std::string(250, 'x'), 2, 250,
         "the line has 250 characters; the game reads at most 249"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "untouched";
        TextFinding error;
        EXPECT_FALSE(pack_text(c.text, out, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_EQ(error.message, c.message);
    }
}

TEST(TextCodec, UnpackKeepsWhereTheGameWouldStopAndSaysSo) {
    std::string out;
    TextFinding error;
    std::vector<TextFinding> warnings;
    // "ab" LF "c" CR "d" NUL, scrambled.
    const std::string bytes = {'a' ^ 0x0F, 'b' ^ 0x0F, '\n' ^ 0x0F, 'c' ^ 0x0F,
                               '\r' ^ 0x0F, 'd' ^ 0x0F, 0x0F};
    ASSERT_TRUE(unpack_text(bytes, out, error, warnings));
    EXPECT_EQ(out, std::string("ab\nc\rd\0", 7));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(std::make_pair(warnings[0].line, warnings[0].column), std::make_pair(size_t{1}, size_t{3}));
    EXPECT_EQ(std::make_pair(warnings[1].line, warnings[1].column), std::make_pair(size_t{2}, size_t{2}));
    EXPECT_EQ(std::make_pair(warnings[2].line, warnings[2].column), std::make_pair(size_t{2}, size_t{4}));

    // 0x98 has no character at all.
    const std::string hole = {'a' ^ 0x0F, '\r' ^ 0x0F, '\n' ^ 0x0F, static_cast<char>(0x98 ^ 0x0F)};
    EXPECT_FALSE(unpack_text(hole, out, error, warnings));
    EXPECT_EQ(std::make_pair(error.line, error.column), std::make_pair(size_t{2}, size_t{1}));
}

TEST(TextCodec, Utf8FromCp1251) {
    EXPECT_EQ(utf8_from_cp1251(cp1251("Ёж, №1").c_str()), "Ёж, №1");
    // A byte with no character comes out as U+FFFD, the Unicode replacement character, instead of
    // failing.
    EXPECT_EQ(utf8_from_cp1251("\x98"), "\xEF\xBF\xBD");
}

}  // namespace
