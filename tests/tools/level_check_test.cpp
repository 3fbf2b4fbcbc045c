/*
 * Drives the level checker over variants of the small level from level_source.h. Each variant is
 * packed with pack_text and written to level.dat, and check_level_file loads it back as the game
 * would. Each expected warning is then matched by its line and by a fragment of its message. The
 * final case shows that a level which fails to load gets a report and no warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scrambled_file.h"
#include "support/temp_dir.h"
#include "tools/level_check.h"
#include "tools/level_source.h"
#include "tools/text_codec.h"

namespace {

// Packs the lines as an LF text into the scrambled game form, so every case goes through the same
// path the data tool's pack command uses.
LevelCheck check(const std::vector<std::string>& lines) {
    std::string bytes;
    TextFinding error;
    EXPECT_TRUE(pack_text(lf_text(lines), bytes, error)) << error.message;
    FILE* out = std::fopen("level.dat", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return check_level_file("level.dat");
}

// Each case changes lines of the small level (index = line - 1) and expects
// warnings on the given lines whose text contains the given words.
struct Change {
    size_t index;
    std::string value;
};
struct WarningCase {
    const char* name;
    std::vector<Change> changes;
    // Pairs of expected file line and a fragment that the warning's message must contain, in the
    // order the checker reports them.
    std::vector<std::pair<int32_t, const char*>> warnings;
};

TEST(LevelCheck, WarnsAboutWhatTheGameWillDo) {
    const std::string line77(77, 'l');
    const std::string line78(78, 'l');
    // Worked edges: the player (size 20) at x 20 reaches 0 and is flagged, at 21 it is not. At 280
    // it reaches 300, the wall's left side, and touching counts as overlap; 279 stops at 299. The
    // bot (size 15) at x 130 is 30 from the player, under 20 + 15, so it overlaps; at 135 the
    // bodies touch and that is allowed.
    const WarningCase cases[] = {
        {"a clean level", {}, {}},
        {"a bot too small to live", {{20, "6"}}, {{16, "has size 6: below 7"}}},
        {"the player at the border", {{9, "20"}}, {{9, "the player (actor 0) at (20, 240) with size 20 is not inside the arena"}}},
        {"one pixel in", {{9, "21"}}, {}},
        {"a bot beyond the bottom", {{17, "470"}}, {{16, "actor 1 at (540, 470) with size 15 is not inside the arena"}}},
        {"the player on a wall", {{9, "290"}}, {{9, "overlaps wall 0 (line 24)"}}},
        {"the player touching a wall's side", {{9, "280"}}, {{9, "overlaps wall 0"}}},
        {"the player just clear of a wall", {{9, "279"}}, {}},
        // The centre inside a thick wall meets none of its sides.
        {"a bot inside a thick wall", {{29, "500"}, {30, "600"}, {31, "200"}, {32, "300"}},
         {{16, "overlaps wall 1 (line 29)"}}},
        {"two bodies overlapping", {{16, "130"}}, {{16, "actor 1 at (130, 240) with size 15 overlaps the player (actor 0) (line 9)"}}},
        {"two bodies touching", {{16, "135"}}, {}},
        {"a portal off the arena", {{34, "650"}, {35, "700"}}, {{34, "can never stand inside the portal"}}},
        {"a portal too near the edge for the player", {{34, "619"}, {35, "639"}}, {{34, "can never stand inside the portal"}}},
        {"a text line the page shows", {{39, line77}}, {}},
        {"a text line too long", {{39, line78}}, {{40, "has 78 characters; the level page shows 77"}}},
    };
    // Each case starts again from the unchanged small level, so changes never leak from one case
    // to the next.
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> lines = small_level();
        for (const Change& ch : c.changes) lines[ch.index] = ch.value;
        const LevelCheck result = check(lines);
        // A warning case must still load; a load failure prints the loader's own message.
        ASSERT_EQ(result.result, 0) << result.report->message;
        // Counting first keeps the indexed loop below from reading past either vector.
        ASSERT_EQ(result.warnings.size(), c.warnings.size());
        for (size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_EQ(result.warnings[i].line, c.warnings[i].first);
            EXPECT_NE(result.warnings[i].message.find(c.warnings[i].second), std::string::npos)
                << result.warnings[i].message;
        }
    }
}

TEST(LevelCheck, MoreTextLinesThanThePageShows) {
    TempDir dir;
    std::vector<std::string> lines = small_level();
    lines.pop_back();
    lines.resize(39);  // up to "nazur"
    for (int i = 0; i < 13; ++i) lines.push_back("line " + std::to_string(i));
    lines.push_back("theend");
    EXPECT_TRUE(check(lines).warnings.empty());
    lines.insert(lines.end() - 1, "the fourteenth");
    const LevelCheck result = check(lines);
    ASSERT_EQ(result.warnings.size(), 1u);
    // The warning points at the first text line beyond the 13 the page shows.
    EXPECT_EQ(result.warnings[0].line, 53);
    EXPECT_EQ(result.warnings[0].message, "the text block has 14 lines; the level page shows 13");
}

TEST(LevelCheck, ABrokenLevelHasNoWarningsButItsReport) {
    TempDir dir;
    std::vector<std::string> lines = small_level();
    lines[28] = "p-j";
    const LevelCheck result = check(lines);
    EXPECT_EQ(result.result, 1);
    // Warnings come only from a level that loaded.
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(result.report->line_number, 29);
    EXPECT_STREQ(result.report->message, "expected \"cw-al\", found \"p-j\"");
}

}  // namespace
