// The data tool as a level author runs it: files in, files and messages out,
// and the exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "arena_version.h"
#include "support/temp_dir.h"
#include "tools/data_tool_run.h"
#include "tools/level_source.h"

namespace {

// The text mixes Cyrillic with «», № and an em dash, and each of these has a Windows-1251 form, so
// the pack succeeds and unpack can restore the text byte for byte.
TEST(ArenaData, PackThenUnpackGivesTheTextBack) {
    TempDir dir;
    const std::string text = "Уровень 1\nЁлки, «пальмы» и № 5 — всё здесь.\n\nконец";
    put("text.txt", text);
    // Not a level: packed as it is when asked.
    EXPECT_EQ(tool("pack --force text.txt text.dat").status, 0);
    // One byte a character, and a CR added before each LF.
    size_t characters = 0;
    // Counts UTF-8 characters: every byte except a continuation byte (10xxxxxx) starts one, so Ё,
    // which is two bytes, counts once.
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // The text has three LFs, so three CRs are added, and the size is the character count plus 3.
    EXPECT_EQ(read_file("text.dat").size(), characters + 3);
    EXPECT_EQ(tool("unpack text.dat back.txt").status, 0);
    // Unpack must undo both steps, turning CR LF back into LF and each byte back into UTF-8, for
    // the text to match exactly.
    EXPECT_EQ(read_file("back.txt"), text);
    // Through standard input and output as well.
    EXPECT_EQ(tool("pack --force - - <text.txt").status, 0);
    EXPECT_EQ(read_file("out.txt"), read_file("text.dat"));
}

TEST(ArenaData, PackRefusesAndLeavesTheOutputAlone) {
    TempDir dir;
    put("bad.txt", "fine\nне ok: 中\n");
    const ToolRun run = tool("pack bad.txt bad.dat");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "bad.txt:2:8: error: the character U+4E2D (中) has no Windows-1251 form\n");
    EXPECT_FALSE(std::filesystem::exists("bad.dat"));
    // A missing source also fails with status 1, not with the usage status 2.
    EXPECT_EQ(tool("pack missing.txt x.dat").status, 1);
}

TEST(ArenaData, CheckLevelNamesTheLineOfTheFirstProblem) {
    TempDir dir;
    std::vector<std::string> lines = small_level();
    lines[28] = "p-j";  // line 29: the second wall expected
    put("broken.txt", lf_text(lines));
    const ToolRun run = tool("check-level broken.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "broken.txt:29: error: expected \"cw-al\", found \"p-j\"\n");

    // The same file packed: the same line.
    EXPECT_EQ(tool("pack --force broken.txt broken.dat").status, 0);
    EXPECT_EQ(tool("check-level broken.dat").err, "broken.dat:29: error: expected \"cw-al\", found \"p-j\"\n");

    // A found line in Cyrillic comes out readable.
    lines = small_level();
    lines[7] = "Пилот";
    put("cyr.txt", lf_text(lines));
    EXPECT_EQ(tool("check-level cyr.txt").err, "cyr.txt:8: error: expected \"pjs\", found \"Пилот\"\n");
}

TEST(ArenaData, CheckLevelOnGoodLevelsAndWarnings) {
    TempDir dir;
    put("good.txt", lf_text(small_level()));
    ToolRun run = tool("check-level good.txt");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "good.txt: loads: 2 actors (the player in slot 0), 2 walls, 2 text lines, 0 warnings\n");
    EXPECT_EQ(run.err, "");

    std::vector<std::string> lines = small_level();
    lines[16] = "130";  // the bot over the player
    put("warn.txt", lf_text(lines));
    // This runs two files at once, and the warning in warn.txt alone keeps the status at 0.
    run = tool("check-level warn.txt good.txt");
    EXPECT_EQ(run.status, 0) << "warnings alone do not fail a level";
    EXPECT_TRUE(contains(run.err, "warn.txt:16: warning: actor 1 at (130, 240) with size 15 overlaps the player"));
    // --strict counts warnings as failures, and a file without any still passes.
    EXPECT_EQ(tool("check-level --strict warn.txt").status, 1);
    EXPECT_EQ(tool("check-level --strict good.txt").status, 0);
}

TEST(ArenaData, CheckLevelTellsPackedFromSource) {
    TempDir dir;
    put("level.txt", lf_text(small_level()));
    // The copies below swap the extensions, so only the contents can tell the two kinds apart.
    ASSERT_EQ(tool("pack level.txt level5.dat").status, 0);
    std::filesystem::copy_file("level5.dat", "packed-no-extension");
    std::filesystem::copy_file("level.txt", "source.dat");
    for (const char* name : {"level.txt", "level5.dat", "packed-no-extension", "source.dat"}) {
        SCOPED_TRACE(name);
        // Every one of these loads whatever its name, so check-level decides by what the file
        // holds.
        EXPECT_EQ(tool(std::string("check-level ") + name).status, 0);
    }
    // Giving both kind options at once is a usage error with status 2. Naming the wrong kind for a
    // file fails the check with 1.
    EXPECT_EQ(tool("check-level --source level.txt --packed level5.dat").status, 2);
    EXPECT_EQ(tool("check-level --packed level.txt").status, 1);
    EXPECT_EQ(tool("check-level --source level5.dat").status, 1);
    const ToolRun missing = tool("check-level nowhere.dat");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "nowhere.dat: error: cannot read the file: No such file or directory\n");
}

// A PSF 1 font of 8 x 16 glyphs, glyph g all rows g, where glyph 0xC0 is
// the Cyrillic А and glyph 0x41 the Latin A; no other character has one.
std::string tiny_psf() {
    // The PSF 1 header: the two magic bytes, mode 0x02 (the Unicode table is present, as the
    // import tests' refusals show) and 16 rows per glyph.
    std::string f = {'\x36', '\x04', '\x02', '\x10'};
    // 256 glyphs of 16 bytes each, with glyph g filled with the byte g.
    for (int g = 0; g < 256; ++g) f += std::string(16, static_cast<char>(g));
    for (int g = 0; g < 256; ++g) {
        // The table holds little-endian 16-bit code points. The explicit length 2 keeps the NUL
        // byte of U+0041, which a plain literal would cut off.
        if (g == 0x41) f += std::string("\x41\x00", 2);
        if (g == 0xC0) f += "\x10\x04";
        // Each glyph's entry ends with 0xFFFF, so every other glyph has no character.
        f += "\xFF\xFF";
    }
    return f;
}

TEST(ArenaData, FontImportThenBuild) {
    TempDir dir;
    put("tiny.psf", tiny_psf());
    // The note is quoted because tool passes its arguments through the shell.
    ToolRun run = tool("font --import tiny.psf font.txt --note 'made for a test'");
    EXPECT_EQ(run.status, 0);
    // Code 0xC1 has no glyph in tiny.psf, so it is left blank with a warning. Latin A has a glyph,
    // so it draws no warning.
    EXPECT_TRUE(contains(run.err, "tiny.psf: warning: no glyph for 0xC1 (Б); left blank\n"));
    EXPECT_FALSE(contains(run.err, "(A)"));
    EXPECT_TRUE(contains(read_file("font.txt"), "/ made for a test\n"));
    // Glyph 0xC0 has every row 0xC0, binary 11000000, which the source draws as ##.......
    EXPECT_TRUE(contains(read_file("font.txt"), "\n0xC0 А\n##......\n"));

    run = tool("font font.txt font.dat");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string font = read_file("font.dat");
    ASSERT_EQ(font.size(), 4096u);
    EXPECT_EQ(font.substr(0xC0 * 16, 16), std::string(16, '\xC0'));
    EXPECT_EQ(font.substr(0x41 * 16, 16), std::string(16, '\x41'));
    // A code that was warned about as blank comes out as 16 zero bytes.
    EXPECT_EQ(font.substr(0xC1 * 16, 16), std::string(16, '\0'));

    // The built font imports back into the same source.
    EXPECT_EQ(tool("font --import font.dat again.txt --note 'made for a test'").status, 0);
    EXPECT_EQ(read_file("again.txt"), read_file("font.txt"));
}

TEST(ArenaData, FontRefusesAndLeavesTheOutputAlone) {
    TempDir dir;
    put("tiny.psf", tiny_psf());
    ASSERT_EQ(tool("font --import tiny.psf font.txt").status, 0);
    std::string source = read_file("font.txt");
    // Keeps the code 0x41 but gives it the Cyrillic Б as its character.
    source.replace(source.find("0x41 A"), 6, "0x41 Б");
    put("bad.txt", source);
    const ToolRun run = tool("font bad.txt font.dat");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, "bad.txt:")) << run.err;
    EXPECT_TRUE(contains(run.err, ":6: error: the code 0x41 stands for A in Windows-1251, not Б\n")) << run.err;
    EXPECT_FALSE(std::filesystem::exists("font.dat"));

    // Five bytes: no PSF magic, and not 4,096 bytes long.
    put("not-a-font.bin", "hello");
    EXPECT_EQ(tool("font --import not-a-font.bin x.txt").err,
              "not-a-font.bin: error: neither a PSF console font nor a 4,096-byte game font\n");
    EXPECT_FALSE(std::filesystem::exists("x.txt"));
}

TEST(ArenaData, HelpAndUsage) {
    TempDir dir;
    // Each case gives the arguments, the exit status and a text the output must hold: status 0 for
    // help and version, status 2 for usage mistakes.
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"--help", 0, "Usage: arena-data COMMAND"},
        {"--version", 0, "arena-data " ARENA_VERSION "\n"},
        {"pack --help", 0, "Usage: arena-data pack [--force] SOURCE PACKED"},
        {"unpack --help", 0, "Usage: arena-data unpack PACKED SOURCE"},
        {"check-level --help", 0, "Usage: arena-data check-level"},
        {"", 2, "no command given"},
        {"bake", 2, "unknown command bake"},
        {"pack one.txt", 2, "expected two files"},
        {"unpack a b c", 2, "expected two files"},
        {"pack --fast a b", 2, "unknown option --fast"},
        {"check-level", 2, "no level file given"},
        {"check-level --deep x", 2, "unknown option --deep"},
        {"font --help", 0, "Usage: arena-data font SOURCE FONT"},
        {"font a.txt", 2, "expected two files"},
        {"font --note x a.txt b.dat", 2, "--note goes with --import"},
        {"font --import a.psf b.txt --note", 2, "--note needs a text"},
        {"font --bold a b", 2, "unknown option --bold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = tool(c.args);
        EXPECT_EQ(run.status, c.status);
        // A success is looked for on standard output and a usage error on standard error. Both
        // streams are printed when the check fails.
        EXPECT_TRUE(contains(c.status == 0 ? run.out : run.err, c.says)) << run.out << run.err;
    }
}

}  // namespace
