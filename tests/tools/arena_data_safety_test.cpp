// The data tool never leaves a half-written or bad file behind, never writes
// through a link, and says why when it cannot do what it was asked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/data_tool_run.h"
#include "tools/level_source.h"

namespace {

namespace fs = std::filesystem;

// The names in the current directory, for checking that nothing was left.
std::vector<std::string> names_in(const std::string& folder) {
    // Collects the entry names and sorts them, so two listings compare equal whatever order the
    // directory gives.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder the tool may not write into. Root may write anywhere, so as root
// the tool runs as nobody.
std::string as_someone_who_may_not_write() {
    // Without root, the folder's missing write bits already stop the current user, so no wrapper
    // is needed. setpriv switches user and group and drops every supplementary group.
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

TEST(ArenaDataWriting, ThePackedFileTakesTheNameWholeOrNotAtAll) {
    TempDir dir;
    put("level.txt", lf_text(small_level()));
    // These are the bytes every successful case must end up with.
    ASSERT_EQ(tool("pack level.txt expected.dat").status, 0);
    const std::string expected = read_file("expected.dat");

    // The game's shipped level, as the launcher links it into the state folder.
    fs::create_directories("shipped");
    // Its content is checked after every case, so any write that went through a link would show.
    put("shipped/level1.dat", "the installed level");
    // A link named dangling-target that points at nothing that exists.
    fs::create_directory_symlink("nowhere", "dangling-target");
    fs::create_directories("locked");
    // Only read and search bits for every class, so nobody but root may create a file inside.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories("a-folder");
    const struct {
        const char* name;
        const char* setup;  // "link": OUT is a link to shipped/level1.dat
        const char* out;
        const char* wrapper;
        const char* error;  // empty when the pack succeeds
    } cases[] = {
        {"a new file", "", "new.dat", "", ""},
        {"over a link to the installed level", "link", "linked.dat", "", ""},
        {"over a link that leads nowhere", "", "dangling-target", "", ""},
        {"into a folder without write permission", "", "locked/level1.dat", "with-nobody",
         "locked/level1.dat: error: cannot write the file: Permission denied\n"},
        {"into a folder that does not exist", "", "missing/level1.dat", "",
         "missing/level1.dat: error: cannot write the file: No such file or directory\n"},
        {"onto a folder", "", "a-folder", "", "a-folder: error: cannot write the file: Is a directory\n"},
    };
    // The cases run in order in one folder, so files from earlier cases stay. That is why before
    // is taken afresh each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the link case makes its link, pointing OUT at the installed level, before the run.
        if (std::string(c.setup) == "link") fs::create_symlink("shipped/level1.dat", c.out);
        const std::vector<std::string> before = names_in(".");
        // Only the locked case runs through the wrapper, and that wrapper does anything only when
        // running as root.
        const std::string wrapper = std::string(c.wrapper).empty() ? "" : as_someone_who_may_not_write();
        const ToolRun run = tool(std::string("pack level.txt ") + c.out, wrapper);
        // Checked in every case, including the failing ones.
        EXPECT_EQ(read_file("shipped/level1.dat"), "the installed level") << "written through a link";
        // Nothing may appear in the locked folder, not even a temporary file.
        EXPECT_EQ(names_in("locked"), std::vector<std::string>{});
        if (std::string(c.error).empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            // OUT becomes a regular file holding the packed level: a link, whether dangling or
            // not, is replaced rather than followed.
            EXPECT_FALSE(fs::is_symlink(c.out));
            EXPECT_EQ(read_file(c.out), expected);
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, c.error);
        }
        // OUT is dropped from both listings, since it may appear or stay. Any other new name is
        // something the tool left behind.
        std::vector<std::string> after = names_in(".");
        after.erase(std::remove(after.begin(), after.end(), c.out), after.end());
        std::vector<std::string> expected_names = before;
        expected_names.erase(std::remove(expected_names.begin(), expected_names.end(), c.out), expected_names.end());
        EXPECT_EQ(after, expected_names) << "a temporary file was left behind";
    }
}

TEST(ArenaDataWriting, AReplacedFileKeepsItsPermissions) {
    TempDir dir;
    put("level.txt", lf_text(small_level()));
    put("level1.dat", "old");
    // A mode that differs from what creating a file gives under umask 022.
    ASSERT_EQ(chmod("level1.dat", 0640), 0);
    ASSERT_EQ(tool("pack level.txt level1.dat").status, 0);
    struct stat packed;
    ASSERT_EQ(stat("level1.dat", &packed), 0);
    // Replacing the file keeps 0640 instead of the mode a new file would get.
    EXPECT_EQ(packed.st_mode & 07777, 0640u);

    // The tool inherits umask 022, so a new file asked for as 0666 gets 0666 & ~022 = 0644.
    const mode_t mask = umask(022);
    ASSERT_EQ(tool("pack level.txt fresh.dat").status, 0);
    // Restores the test process's own umask straight away, before any check can stop the test.
    umask(mask);
    ASSERT_EQ(stat("fresh.dat", &packed), 0);
    EXPECT_EQ(packed.st_mode & 07777, 0644u) << "a new file gets what creating it gives";
}

TEST(ArenaDataWriting, ReadingSaysWhyItCannot) {
    TempDir dir;
    fs::create_directories("a-folder");
    const struct {
        const char* args;
        const char* error;
    } cases[] = {
        {"pack missing.txt result.dat", "missing.txt: error: cannot read the file: No such file or directory\n"},
        {"pack a-folder result.dat", "a-folder: error: cannot read the file: Is a directory\n"},
        {"unpack missing.dat result.txt", "missing.dat: error: cannot read the file: No such file or directory\n"},
        {"check-level a-folder", "a-folder: error: cannot read the file: Is a directory\n"},
        {"font missing.txt result.dat", "missing.txt: error: cannot read the file: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = tool(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.error);
        // No case may create an output, whichever name it was given.
        EXPECT_FALSE(fs::exists("result.dat") || fs::exists("result.txt"));
    }
}

int error_count(const std::string& messages) {
    int count = 0;
    // Each search resumes one character past the last hit, so every ": error: " counts once.
    for (size_t at = messages.find(": error: "); at != std::string::npos; at = messages.find(": error: ", at + 1)) {
        ++count;
    }
    return count;
}

// The small level with line `line` (from 1) replaced by text, or left out
// when text is null.
std::string level_with(size_t line, const char* text) {
    std::vector<std::string> lines = small_level();
    if (text == nullptr) {
        lines.erase(lines.begin() + static_cast<long>(line) - 1);
    } else {
        lines[line - 1] = text;
    }
    return lf_text(lines);
}

TEST(ArenaDataPack, RefusesALevelTheGameWouldNotLoadUnlessForced) {
    TempDir dir;
    const struct {
        const char* name;
        std::string source;
        const char* error;
    } cases[] = {
        {"an empty file", "", "bad.txt:1: error: expected \"MH103\", found an empty line\n"},
        {"a missing keyword", level_with(23, nullptr), "bad.txt:23: error: expected \"walls\", found \"cw-al\"\n"},
        {"a count out of range", level_with(5, "101"),
         "bad.txt:5: error: np is 101; a level holds at most 101 actors (np at most 100)\n"},
        {"a cut file", lf_text({"MH103", "am", "0", "np", "1"}),
         "bad.txt:6: error: expected \"nw\", found an empty line\n"},
        {"a number typo", level_with(10, "1O0"),
         "bad.txt:10: error: x of actor 0: \"1O0\" has more than a number on its line; the game reads 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("bad.txt", c.source);
        // An earlier output whose content shows whether the refused pack touched it.
        put("level1.dat", "the level before");
        const ToolRun run = tool("pack bad.txt level1.dat");
        EXPECT_EQ(run.status, 1);
        // The errors come first, then any warnings, then what was not done.
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
        // Exactly one error, because each broken level stops at its first problem.
        EXPECT_EQ(error_count(run.err), 1);
        // The refusal is a line of its own after the messages, naming the output and the way to
        // force it.
        EXPECT_TRUE(contains(run.err, "\nlevel1.dat: not written: the level has errors (pack --force writes it anyway)\n"));
        EXPECT_EQ(read_file("level1.dat"), "the level before");

        EXPECT_EQ(tool("pack --force bad.txt level1.dat").status, 0);
        // --force writes even a level that fails to load, so the old content is gone.
        EXPECT_NE(read_file("level1.dat"), "the level before");
    }
    // The help text is no level.
    put("g_help.txt", "Помощь\n");
    // This file holds no level, yet it packs without --force.
    EXPECT_EQ(tool("pack g_help.txt g_help.dat").status, 0);
    // A level that loads with warnings is packed, and the warnings told.
    put("warn.txt", level_with(17, "130"));
    const ToolRun warned = tool("pack warn.txt level2.dat");
    EXPECT_EQ(warned.status, 0);
    // The warnings reach standard error even though the pack succeeds.
    EXPECT_TRUE(contains(warned.err, "warn.txt:16: warning: actor 1")) << warned.err;
}

TEST(ArenaDataUnpack, RefusesWhatIsNotAScrambledGameFile) {
    TempDir dir;
    put("level.txt", lf_text(small_level()));
    std::string noise;
    // 200 bytes from a fixed-seed linear congruential step, taking the bits above 16 of each
    // state, so the noise is the same on every run.
    for (unsigned i = 0, x = 12345; i < 200; ++i) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"random bytes", noise, "not a scrambled game file"},
        {"an empty file", "", "not a scrambled game file: it is empty"},
        {"a level's source", lf_text(small_level()), "not a scrambled game file"},
        {"a font", std::string(4096, '\0'), "not a scrambled game file"},
        {"one line of scrambled letters", "\x6E\x6D\x6C", "not a scrambled game file: no scrambled line end in it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("in.dat", c.bytes);
        const ToolRun run = tool("unpack in.dat result.txt");
        EXPECT_EQ(run.status, 1);
        // The message must name the input and hold the reason; the rest of its wording is left
        // free.
        EXPECT_TRUE(contains(run.err, std::string("in.dat") ) && contains(run.err, c.error)) << run.err;
        // No refused input leaves a result.txt.
        EXPECT_FALSE(fs::exists("result.txt"));
    }
}

TEST(ArenaDataCheckLevel, NumberTyposAreErrorsAtTheirOwnLine) {
    TempDir dir;
    const struct {
        size_t line;
        const char* text;
        const char* error;
    } cases[] = {
        {10, "4O0", "x of actor 0: \"4O0\" has more than a number on its line; the game reads 4"},
        {10, "47O", "x of actor 0: \"47O\" has more than a number on its line; the game reads 47"},
        {11, "240 // y", "y of actor 0: \"240 // y\" has more than a number on its line; the game reads 240"},
        {17, "x70", "expected a number (x of actor 1), found \"x70\"; the game reads 0"},
        {18, "", "expected a number (y of actor 1), found an empty line; the game reads 0"},
        {19, "99999999999999999999",
         "heading of actor 1: 99999999999999999999 lies outside the 32-bit range; the game reads 2147483647"},
        {12, "-2147483649", "heading of actor 0: -2147483649 lies outside the 32-bit range; the game reads -2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        put("typo.txt", level_with(c.line, c.text));
        const ToolRun run = tool("check-level typo.txt");
        EXPECT_EQ(run.status, 1);
        // The error first; a warning may follow about what the game makes
        // of the number it reads.
        EXPECT_EQ(run.err.rfind("typo.txt:" + std::to_string(c.line) + ": error: " + c.error + "\n", 0), 0u)
            << run.err;
        EXPECT_EQ(error_count(run.err), 1);
        // A failed check prints no summary.
        EXPECT_EQ(run.out, "");
    }
    // Plain numbers, blanks around them and a sign are fine.
    const char* plain[] = {" 100", "100 ", "+100", "\t100\t", "0100"};
    for (const char* text : plain) {
        SCOPED_TRACE(text);
        put("plain.txt", level_with(10, text));
        const ToolRun run = tool("check-level plain.txt");
        EXPECT_EQ(run.status, 0);
        // Besides passing, none of these forms draws even a warning.
        EXPECT_EQ(run.err, "");
    }
    // The exact 32-bit limits are in range, unlike -2147483649 and the 20-digit number above.
    const std::string edges[] = {"2147483647", "-2147483648"};
    for (const std::string& text : edges) {
        put("edge.txt", level_with(12, text.c_str()));
        EXPECT_EQ(tool("check-level edge.txt").status, 0) << text;
    }
    // Every typo is told, each at its line, with the error that stops the
    // load after them.
    std::vector<std::string> lines = small_level();
    lines[9] = "1OO";
    lines[16] = "2A0";
    lines[22] = "wals";
    put("many.txt", lf_text(lines));
    EXPECT_EQ(tool("check-level many.txt").err,
              "many.txt:10: error: x of actor 0: \"1OO\" has more than a number on its line; the game reads 1\n"
              "many.txt:17: error: x of actor 1: \"2A0\" has more than a number on its line; the game reads 2\n"
              "many.txt:23: error: expected \"walls\", found \"wals\"\n");
}

}  // namespace
