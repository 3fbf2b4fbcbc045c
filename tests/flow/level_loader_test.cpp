/*
 * Tests of the level loader. Each test writes a scrambled level file with CR LF line ends and
 * loads it into the shared world with load_level, or with load_level_file when a LevelReport
 * should explain where and why reading stopped. The fixture resets the world before and after
 * every test, and each load overwrites the same level1.dat. Separate free tests cover the three
 * line readers the loader builds on: keyword classification, atoi-like number parsing, and the
 * number fault classes a data tool reports.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/level_loader.h"
#include "support/scrambled_file.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

#ifdef _WIN32
// After the game's headers: the system's message macros carry the same
// numbers as the platform's constants.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

using Lines = std::vector<std::string>;

// A level in the order the loader wants it: the player in slot 0, one bot,
// two walls, a portal and two text lines.
Lines example_level() {
    // Indices that later tests replace: 1..6 are am, np, nw and their values (np and nw give the
    // last index, not a count, so "1" means two entries); 8 and 15 start the actors with x..range
    // at 9..14 and 16..21; 22 is "walls"; 23 and 28 start the walls with left, right, top, bottom
    // at 24..27 and 29..32; 33 is "portal" with 34..37; 38 is "nazur"; 39 and 40 are the text; 41
    // is "theend".
    return {"MH103", "am", "0", "np", "1", "nw", "1", "pjs",
            "p-j", "100", "240", "90", "0", "20", "150",
            "p-j", "540", "240", "270", "4", "15", "120",
            "walls",
            "cw-al", "300", "310", "100", "380",
            "cw-al", "0", "639", "0", "5",
            "portal", "600", "639", "200", "280",
            "nazur", "first line", "second line", "theend"};
}

// A level with the given counts, every actor and wall filled in.
Lines level_with(int32_t player, int32_t last_actor, int32_t last_wall, const Lines& text = {}) {
    // Actor j gets x = j and wall j gets left = j, so a test can check that the entry at the last
    // index was really read. For example, level_with(0, 3, 1) ends its actors with x 3 and its
    // walls with left 1.
    Lines l = {"MH103", "am", std::to_string(player), "np", std::to_string(last_actor),
               "nw", std::to_string(last_wall), "pjs"};
    // The loops run last_actor + 1 and last_wall + 1 times, because the counts in the file are
    // last indices. So last_actor 101 writes 102 actors, one more than the loader accepts.
    for (int32_t j = 0; j <= last_actor; ++j) {
        const Lines actor = {"p-j", std::to_string(j), "7", "0", "0", "10", "50"};
        l.insert(l.end(), actor.begin(), actor.end());
    }
    l.push_back("walls");
    for (int32_t j = 0; j <= last_wall; ++j) {
        const Lines wall = {"cw-al", std::to_string(j), "1", "2", "3"};
        l.insert(l.end(), wall.begin(), wall.end());
    }
    const Lines tail = {"portal", "1", "2", "3", "4", "nazur"};
    l.insert(l.end(), tail.begin(), tail.end());
    l.insert(l.end(), text.begin(), text.end());
    l.push_back("theend");
    return l;
}

class LevelLoader : public ::testing::Test {
protected:
    void SetUp() override { reset_world(); }
    void TearDown() override { reset_world(); }

    // Writes the level scrambled with CR LF and loads it into the world.
    int32_t load(const Lines& lines) { return load_text(crlf_lines(lines)); }
    // Takes the finished file text rather than lines, so tests can write bare LF, NUL bytes, a
    // missing final line end or an empty file.
    int32_t load_text(const std::string& text) {
        write_scrambled("level1.dat", text);
        return load_level("level1.dat", world.actors, world.player_index, world.last_actor,
                          world.last_wall, world.walls, world.portal, world.level_text);
    }
    // Same file as load, but the loader also fills report, which the reporting tests read
    // afterwards.
    int32_t load_reporting(const Lines& lines) {
        write_scrambled("level1.dat", crlf_lines(lines));
        return load_level_file("level1.dat", world.actors, world.player_index, world.last_actor,
                               world.last_wall, world.walls, world.portal, world.level_text,
                               &report);
    }

    TempDir dir;
    LevelReport report;
};

// Values outside the file must survive the load. fire_cooldown is not a file field, and entries
// above last_actor and last_wall are not touched.
TEST_F(LevelLoader, ReadsEveryValueOfTheExampleIntoTheWorld) {
    world.actors[0].fire_cooldown = 99;  // not a field of the file
    world.actors[2].x = 1234;            // above last_actor
    world.walls[2].left = 4321;          // above last_wall
    ASSERT_EQ(load(example_level()), 0);
    EXPECT_EQ(world.player_index, 0);
    EXPECT_EQ(world.last_actor, 1);
    EXPECT_EQ(world.last_wall, 1);
    const Actor& p = world.actors[0];
    EXPECT_EQ((std::vector<int64_t>{p.x, p.y, p.heading, p.speed, p.size, p.range}),
              (std::vector<int64_t>{100, 240, 90, 0, 20, 150}));
    const Actor& b = world.actors[1];
    EXPECT_EQ((std::vector<int64_t>{b.x, b.y, b.heading, b.speed, b.size, b.range}),
              (std::vector<int64_t>{540, 240, 270, 4, 15, 120}));
    EXPECT_EQ(p.diag, 0) << "diag comes from the level-start reset, not the loader";
    EXPECT_EQ(p.fire_cooldown, 99);
    EXPECT_EQ(world.actors[2].x, 1234);
    // The file gives left, right, top, bottom.
    const Rect w0 = world.walls[0];
    EXPECT_EQ((std::vector<int32_t>{w0.left, w0.top, w0.right, w0.bottom}),
              (std::vector<int32_t>{300, 100, 310, 380}));
    EXPECT_EQ(world.walls[1].right, 639);
    EXPECT_EQ(world.walls[2].left, 4321);
    const Rect g = world.portal;
    EXPECT_EQ((std::vector<int32_t>{g.left, g.top, g.right, g.bottom}),
              (std::vector<int32_t>{600, 200, 639, 280}));
    EXPECT_STREQ(world.level_text, "first line\nsecond line\n");
}

// A keyword is recognised only at the very start of the line, in any case, and followed by a space
// or the line's end. A tab, a leading blank or extra letters make it KEYWORD_NONE, and a leading
// '/' marks a comment whatever follows.
TEST(ClassifyKeyword, KnowsTheKeywordsByTheirFirstWordInAnyCase) {
    const std::string long_np = "np" + std::string(400, 'x');
    const struct {
        const char* line;
        int32_t code;
    } cases[] = {
        {"np", KEYWORD_NP}, {"nw", KEYWORD_NW}, {"am", KEYWORD_AM}, {"pjs", KEYWORD_PJS},
        {"p-j", KEYWORD_PJ}, {"walls", KEYWORD_WALLS}, {"cw-al", KEYWORD_CWAL},
        {"portal", KEYWORD_PORTAL}, {"nazur", KEYWORD_NAZUR}, {"MH103", KEYWORD_MH103},
        {"theend", KEYWORD_THEEND}, {"mh103", KEYWORD_MH103}, {"THEEND", KEYWORD_THEEND},
        {"Cw-Al", KEYWORD_CWAL}, {"am 5 and more", KEYWORD_AM}, {"theend ", KEYWORD_THEEND},
        {"am\t", KEYWORD_NONE}, {" am", KEYWORD_NONE}, {"amx", KEYWORD_NONE}, {"", KEYWORD_NONE},
        {"/np", KEYWORD_COMMENT}, {"/", KEYWORD_COMMENT}, {long_np.c_str(), KEYWORD_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(classify_keyword(c.line), c.code);
    }
}

// Leading blanks are skipped, one sign must be followed directly by a digit ("- 3" gives 0), and
// reading stops at the first non-digit. Values beyond the 32-bit range clamp to INT32_MIN or
// INT32_MAX instead of wrapping.
TEST(ParseNumber, ReadsLikeAtoiAndSaturates) {
    const struct {
        const char* line;
        int32_t value;
    } cases[] = {
        {"  -12a", -12}, {"a", 0}, {"", 0}, {"+7", 7}, {"\t 5 6", 5}, {"-", 0}, {"- 3", 0},
        {"0042", 42}, {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"-99999999999999999999", INT32_MIN},
        {"99999999999999999999", INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parse_number(c.line), c.value);
    }
}

// What the data tool calls a number typo; the game reads the same lines as
// parse_number does.
TEST(NumberLineFault, OnlyBlanksASignAndDigitsArePlain) {
    // Trailing blanks are plain, but a carriage return counts as trailing text. Leading zeros do
    // not count towards the range, so twenty digits ending in 2147483647 are still plain.
    const struct {
        const char* line;
        int32_t fault;
    } cases[] = {
        {"12", NUMBER_PLAIN}, {" \t-12\t ", NUMBER_PLAIN}, {"+7", NUMBER_PLAIN}, {"0042", NUMBER_PLAIN},
        {"2147483647", NUMBER_PLAIN}, {"-2147483648", NUMBER_PLAIN}, {"00000000002147483647", NUMBER_PLAIN},
        {"4O0", NUMBER_TRAILING}, {"47O", NUMBER_TRAILING}, {"  -12a", NUMBER_TRAILING}, {"5 6", NUMBER_TRAILING},
        {"12\r", NUMBER_TRAILING},
        {"2147483648", NUMBER_OUT_OF_RANGE}, {"-2147483649", NUMBER_OUT_OF_RANGE},
        {"99999999999999999999", NUMBER_OUT_OF_RANGE},
        {"", NUMBER_MISSING}, {"x70", NUMBER_MISSING}, {"-", NUMBER_MISSING}, {"- 3", NUMBER_MISSING},
        {"   ", NUMBER_MISSING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(number_line_fault(c.line), c.fault);
    }
}

// l[1] is am's keyword line, so "AM 7" proves the value 7 on it is ignored and player_index still
// comes from l[2].
TEST_F(LevelLoader, KeywordsInAnyCaseAndFollowedByABlankAreAccepted) {
    Lines l = example_level();
    l[0] = "mh103";
    l[1] = "AM 7";  // the number still comes from the next line
    l[3] = "Np";
    l[8] = "P-J and words";
    l.back() = "THEEND now";
    ASSERT_EQ(load(l), 0);
    EXPECT_EQ(world.player_index, 0);
}

TEST_F(LevelLoader, AKeywordFollowedByATabIsNotRecognised) {
    Lines l = example_level();
    l[1] = "am\t";
    EXPECT_EQ(load(l), 1);
}

TEST_F(LevelLoader, CommentsMayStandAnywhere) {
    Lines l = example_level();
    // Walking backwards keeps the indices of lines not yet visited valid, so a comment lands
    // before each original line, including the first; none follows "theend".
    for (size_t i = l.size(); i-- > 0;) l.insert(l.begin() + static_cast<long>(i), "/ note " + std::to_string(i));
    ASSERT_EQ(load(l), 0);
    EXPECT_EQ(world.actors[1].range, 120);
    EXPECT_STREQ(world.level_text, "first line\nsecond line\n") << "comments are not text";
}

// np and nw may be at most 100, so a level holds at most 101 actors and 101 walls. The player's
// slot must not exceed np, which {6, 5, 0} breaks by one.
TEST_F(LevelLoader, TheCountLimits) {
    const struct {
        int32_t player, last_actor, last_wall, result;
    } cases[] = {
        {0, 0, 0, 0}, {0, 100, 0, 0}, {0, 101, 0, 1}, {0, 0, 100, 0}, {0, 0, 101, 1},
        {5, 5, 0, 0}, {6, 5, 0, 1}, {100, 100, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " " << c.last_actor << " " << c.last_wall);
        // Each case starts from a clean world so values from the case before cannot satisfy the
        // checks below.
        reset_world();
        EXPECT_EQ(load(level_with(c.player, c.last_actor, c.last_wall)), c.result);
        if (c.result == 0) {
            EXPECT_EQ(world.actors[c.last_actor].x, c.last_actor);
            EXPECT_EQ(world.walls[c.last_wall].left, c.last_wall);
        }
    }
}

// The count check comes before the first actor is read, so actor 0 keeps its old x. The counts
// themselves are already stored.
TEST_F(LevelLoader, TooManyActorsFailBeforeAnyActorIsRead) {
    world.actors[0].x = -77;
    EXPECT_EQ(load(level_with(0, 101, 0)), 1);
    EXPECT_EQ(world.actors[0].x, -77);
    EXPECT_EQ(world.last_actor, 101) << "the counts are stored as read up to the failure";
}

// Text lines of the given lengths; each counts one more for its line feed.
Lines text_of(const std::vector<size_t>& lengths) {
    // A length of n adds n + 1 characters to the text block, the extra one being the line feed the
    // loader stores.
    Lines text;
    for (size_t n : lengths) text.push_back(std::string(n, 't'));
    return text;
}

TEST_F(LevelLoader, TheTextBlockHoldsAtMost2000Characters) {
    // Ten lines of 199 and their line feeds: 2000 exactly.
    const std::vector<size_t> exact(10, 199);
    ASSERT_EQ(load(level_with(0, 0, 0, text_of(exact))), 0);
    EXPECT_EQ(std::string(world.level_text).size(), 2000u);

    std::vector<size_t> over = exact;
    over.back() = 200;
    EXPECT_EQ(load(level_with(0, 0, 0, text_of(over))), 1);

    // The line that goes over is the longest the reader gives.
    std::vector<size_t> far_over(8, 248);
    far_over.push_back(248);
    EXPECT_EQ(load(level_with(0, 0, 0, text_of(far_over))), 1);
}

// Only comments are dropped from the text. Empty lines, keywords and high bytes are stored
// unchanged, each followed by '\n'.
TEST_F(LevelLoader, TextBlockLines) {
    const struct {
        const char* name;
        Lines text;
        const char* stored;
    } cases[] = {
        {"none", {}, ""},
        {"comments skipped", {"a", "/ not shown", "b"}, "a\nb\n"},
        {"empty line stored", {"a", "", "b"}, "a\n\nb\n"},
        {"other keywords are text", {"am", "np 3", "MH103"}, "am\nnp 3\nMH103\n"},
        {"Cyrillic bytes as they are", {"\xCF\xF0\xE8\xE2\xE5\xF2"}, "\xCF\xF0\xE8\xE2\xE5\xF2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(load(level_with(0, 0, 0, c.text)), 0);
        EXPECT_STREQ(world.level_text, c.stored);
    }
}

// Without "theend" the text reading runs to the end of the file and fails, with or without a final
// line end. resize(39) keeps indices 0..38, ending at "nazur", which also fails with or without
// its CR LF.
TEST_F(LevelLoader, AMissingTheendFails) {
    Lines l = example_level();
    l.pop_back();
    EXPECT_EQ(load(l), 1) << "text to the end of the file";
    EXPECT_EQ(load_text(crlf_lines(l) + "last without line end"), 1);
    l.resize(39);  // up to and with "nazur"
    EXPECT_EQ(load(l), 1);
    EXPECT_EQ(load_text(crlf_lines(l).substr(0, crlf_lines(l).size() - 2)), 1);
}

// Dropping the last two characters removes only the CR LF after "theend", and the file still
// loads.
TEST_F(LevelLoader, ALastLineWithoutLineEndIsRead) {
    const std::string text = crlf_lines(example_level());
    EXPECT_EQ(load_text(text.substr(0, text.size() - 2)), 0) << "\"theend\" as the last line";
}

// Indices 9, 10 and 11 are the player's x, y and heading. Each is read with atoi rules instead of
// being rejected.
TEST_F(LevelLoader, NumberLinesAreReadLikeAtoi) {
    Lines l = example_level();
    l[9] = "  -12a";  // x of the player
    l[10] = "b";      // y
    l[11] = "";       // heading: an empty number line reads as 0
    ASSERT_EQ(load(l), 0);
    EXPECT_EQ(world.actors[0].x, -12);
    EXPECT_EQ(world.actors[0].y, 0);
    EXPECT_EQ(world.actors[0].heading, 0);
}

// A fresh world per case; every case must fail. The explicit length 14 keeps the embedded NUL
// inside the text, and "ends early" cuts the example in the middle.
TEST_F(LevelLoader, StructuralErrorsFail) {
    const std::string example = crlf_lines(example_level());
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"wrong tag", crlf_lines({"MH104"})},
        {"empty line for a keyword", "MH103\r\n\r\nam\r\n"},
        {"keywords out of order", crlf_lines({"MH103", "np", "0", "am", "0"})},
        {"bare LF", "MH103\r\nam\n0\r\n"},
        {"NUL byte", std::string("MH103\r\nam\r\n0\0\r\n", 14)},
        {"line too long", "MH103\r\nam\r\n" + std::string(260, '1') + "\r\n"},
        {"ends early", example.substr(0, example.size() / 2)},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        EXPECT_EQ(load_text(c.text), 1);
    }
}

// Nothing was written under this name, so opening it fails.
TEST_F(LevelLoader, AMissingFileFails) {
    EXPECT_EQ(load_level("level9.dat", world.actors, world.player_index, world.last_actor,
                         world.last_wall, world.walls, world.portal, world.level_text),
              1);
}

// Index 23 is the first "cw-al", so the error comes after both actors were stored but before
// "nazur". The text block therefore keeps what it held.
TEST_F(LevelLoader, ValuesReadBeforeAnErrorStayAndTheOldTextStaysUntilNazur) {
    std::snprintf(world.level_text, sizeof world.level_text, "old text\n");
    Lines l = example_level();
    l[23] = "wall";  // instead of "cw-al"
    EXPECT_EQ(load(l), 1);
    EXPECT_EQ(world.last_actor, 1);
    EXPECT_EQ(world.actors[1].range, 120);
    EXPECT_STREQ(world.level_text, "old text\n");
}

// Numbers that would index the tables out of bounds or carry the tick's
// arithmetic too far are refused, and are not stored.
TEST_F(LevelLoader, UnsafeNumbersAreRefusedBeforeTheyAreStored) {
    // line is an index into example_level(): 2, 4 and 6 are the values of am, np and nw; 9 and 10
    // are the player's x and y; 13 and 14 its size and range; 24..27 are wall 0; 34..37 the
    // portal. Coordinates must lie within -10000..10000, and size and range must be zero or more.
    const struct {
        const char* name;
        size_t line;
        const char* value;
        int32_t result;
    } cases[] = {
        {"negative player slot", 2, "-1", 1},
        {"negative last actor", 4, "-1", 1},
        {"negative last wall", 6, "-2147483648", 1},
        {"x at the limit", 9, "10000", 0},
        {"x beyond", 9, "10001", 1},
        {"y at the lower limit", 10, "-10000", 0},
        {"y beyond", 10, "-10001", 1},
        {"size 0", 13, "0", 0},
        {"size at the limit", 13, "10000", 0},
        {"size negative", 13, "-1", 1},
        {"size beyond", 13, "10001", 1},
        {"range 0", 14, "0", 0},
        {"range negative", 14, "-5", 1},
        {"range beyond", 14, "99999", 1},
        {"wall left beyond", 24, "-20000", 1},
        {"wall right beyond", 25, "10001", 1},
        {"wall top at the limit", 26, "-10000", 0},
        {"wall bottom beyond", 27, "2147483647", 1},
        {"portal left beyond", 34, "10001", 1},
        {"portal bottom beyond", 37, "-10001", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        // Non-zero starting values let the checks below tell a refused number apart from one that
        // was stored.
        world.player_index = 55;
        world.last_actor = 56;
        world.last_wall = 57;
        world.actors[0].size = 4242;
        world.walls[0].bottom = 4242;
        world.portal.bottom = 4242;
        Lines l = example_level();
        l[c.line] = c.value;
        EXPECT_EQ(load(l), c.result);
        // After a refusal, no negative count and none of the out-of-range values written above may
        // have reached the world.
        if (c.result == 1) {
            EXPECT_GE(world.player_index, 0);
            EXPECT_GE(world.last_actor, 0);
            EXPECT_GE(world.last_wall, 0);
            EXPECT_NE(world.actors[0].size, 10001u);
            EXPECT_NE(world.walls[0].bottom, INT32_MAX);
        }
    }
}

// Heading and speed go unchecked. -1 in the unsigned speed field reads back as 4294967295, and the
// bot's heading at index 18 clamps to INT32_MAX.
TEST_F(LevelLoader, HeadingAndSpeedAreStoredAsRead) {
    Lines l = example_level();
    l[18] = "99999999999";  // heading of the bot: saturates like a 32-bit atoi
    l[19] = "-1";           // speed of the bot, an unsigned field
    l[11] = "-725";
    ASSERT_EQ(load(l), 0);
    EXPECT_EQ(world.actors[1].heading, INT32_MAX);
    EXPECT_EQ(world.actors[1].speed, 4294967295u);
    EXPECT_EQ(world.actors[0].heading, -725);
}

// Open files of the process: its descriptors, or on Windows its handles.
int open_descriptors() {
#ifdef _WIN32
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return static_cast<int>(handles);
#else
    // The directory iterator holds a descriptor of its own while it runs, but it does so in both
    // measurements, so the comparison is unaffected.
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
#endif
}

TEST_F(LevelLoader, TheFileIsClosedOnEveryExit) {
    const int before = open_descriptors();
    Lines bad = example_level();
    bad[23] = "wall";
    Lines unsafe = example_level();
    unsafe[2] = "-1";
    // Each variant leaves the loader at a different point: success, a wrong keyword, a refused
    // number, the actor count, and a bare LF. Twenty rounds make any leak show as a difference.
    for (int i = 0; i < 20; ++i) {
        load(example_level());
        load(bad);
        load(unsafe);
        load(level_with(0, 101, 0));
        load_text("MH103\r\nam\n");
    }
    EXPECT_EQ(open_descriptors(), before);
}

// Far deeper than the fixed path buffers of old: the path is joined without
// any limit but the system's own.
TEST_F(LevelLoader, LoadsFromADeepCurrentDirectory) {
#ifdef _WIN32
    GTEST_SKIP() << "a current directory on Windows is shorter than 260 characters";
#endif
    // Adds 50-character directories until the path is at least 600 characters long, then makes
    // that the current directory so the relative "level1.dat" resolves inside it.
    std::string deep = dir.path();
    while (deep.size() < 600) deep += "/" + std::string(50, 'd');
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    EXPECT_EQ(load(example_level()), 0);
}

TEST_F(LevelLoader, ReportsWhereAndWhyTheReadingStopped) {
    Lines wrong_keyword = example_level();
    wrong_keyword[22] = "p-j";  // line 23: "walls" expected
    Lines commented = example_level();
    commented.insert(commented.begin(), "/ a comment on line 1");
    commented[24] = "p-j";  // was "cw-al" on line 24, now line 25
    Lines unsafe = example_level();
    unsafe[13] = "-3";  // size of actor 0, line 14
    Lines text = level_with(0, 0, 0, text_of(std::vector<size_t>(11, 199)));
    const Lines example = example_level();
    const Lines first_ten(example.begin(), example.begin() + 10);
    const struct {
        const char* name;
        Lines lines;
        int32_t line;
        const char* message;
    } cases[] = {
        {"wrong keyword", wrong_keyword, 23, "expected \"walls\", found \"p-j\""},
        {"comments count as lines", commented, 25, "expected \"cw-al\", found \"p-j\""},
        {"unsafe size", unsafe, 14, "size of actor 0 is -3; it must lie within 0..10000"},
        {"too many actors", level_with(0, 101, 0), 5,
         "np is 101; a level holds at most 101 actors (np at most 100)"},
        {"player beyond", level_with(3, 2, 0), 3,
         "am is 3 but np is 2: the player's slot must be one of the actors 0..2"},
        // The empty line after the last CR LF is a line too: it gives y.
        {"end of file", first_ten, 11,
         "expected a number (heading of actor 0), found the end of the file"},
        {"text too long", text, 38,
         "the text block reaches 2200 characters, counting one per line for its line end; at "
         "most 2000 fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load_reporting(c.lines), 1);
        EXPECT_EQ(report.line_number, c.line);
        EXPECT_STREQ(report.message, c.message);
    }
}

TEST_F(LevelLoader, ReportsTheLineOfEveryPart) {
    Lines l = example_level();
    l.insert(l.begin() + 40, "/ skipped");
    ASSERT_EQ(load_reporting(l), 0);
    EXPECT_EQ(report.line_number, 0);
    EXPECT_EQ(report.actor_lines[0], 9);
    EXPECT_EQ(report.actor_lines[1], 16);
    EXPECT_EQ(report.wall_lines[1], 29);
    EXPECT_EQ(report.portal_line, 34);
    ASSERT_EQ(report.text_line_count, 2);
    EXPECT_EQ(report.text_lines[0], 40);
    EXPECT_EQ(report.text_lines[1], 42);
}

}  // namespace
