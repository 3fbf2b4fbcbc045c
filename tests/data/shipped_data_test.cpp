// Checks of the data the game ships, as the build leaves it in the run
// folder: every level loads and can be played through, every text fits its
// page, and the font draws every character that any text uses. The texts come
// in two editions, the game's own Russian and the English one in en/; an
// English level is its Russian level with the text block translated.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "flow/text_store.h"
#include "render/cp1251.h"
#include "render/font.h"
#include "render/pages.h"
#include "platform/data_path.h"
#include "sim/collision.h"
#include "level_map.h"
#include "support/read_lines.h"
#include "support/shipped_data.h"
#include "support/world_fixture.h"
#include "tools/level_check.h"
#include "tools/text_codec.h"

namespace {

// An edition of the game's texts: where its files lie in the run folder.
struct Edition {
    const char* name;
    const char* folder;  // put before a file's name
    bool ascii_only;     // the English texts are plain printable ASCII
};
constexpr Edition RUSSIAN = {"ru", "", false};
constexpr Edition ENGLISH = {"en", "en/", true};
constexpr Edition EDITIONS[] = {RUSSIAN, ENGLISH};

void PrintTo(const Edition& edition, std::ostream* out) { *out << edition.name; }

std::string file_of(const Edition& edition, const std::string& name) { return edition.folder + name; }

// Whether a line is plain printable ASCII, as the English edition's must be:
// the font's upper half is the Cyrillic of Windows-1251, so a typographic
// quote or dash would come out as a Cyrillic letter.
bool printable_ascii(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// A shipped level read with the game's loader from the run folder, held
// apart from the world.
struct LoadedLevel {
    std::unique_ptr<LevelTables> tables = std::make_unique<LevelTables>();
    std::unique_ptr<LevelReport> report = std::make_unique<LevelReport>();
    int32_t result = 1;
};

LoadedLevel load_shipped_level(const Edition& edition, int level) {
    LoadedLevel loaded;
    LevelTables& t = *loaded.tables;
    const std::string path = std::string(ARENA_RUN_DIR) + "/" + file_of(edition, level_file_name(level));
    loaded.result = load_level_file(path.c_str(), t.actors, t.player_index, t.last_actor, t.last_wall, t.walls,
                                    t.portal, t.level_text, loaded.report.get());
    return loaded;
}

std::string describe(const Actor& a) {
    std::ostringstream s;
    s << "(" << a.x << ", " << a.y << ") size " << a.size;
    return s.str();
}

class ShippedLevel : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        reset_world();
        ASSERT_EQ(start_shipped_level(GetParam()), 0) << level_file_name(GetParam()) << " does not load";
    }
    void TearDown() override { reset_world(); }

    InRunFolder run_folder_;
};

TEST_P(ShippedLevel, ActorsStartInsideTheArenaClearOfWallsAndOfEachOther) {
    const Actor& player = world.actors[world.player_index];
    if (GetParam() > 0) {
        EXPECT_GE(world.last_actor, 1) << "a level to play has bots";
    }
    for (int32_t i = 0; i <= world.last_actor; ++i) {
        const Actor& a = world.actors[i];
        // The player must also fit where it starts at the largest size it can
        // carry into the level.
        std::vector<uint32_t> sizes = {a.size};
        if (i == world.player_index) sizes.push_back(LARGEST_CARRIED_SIZE);
        for (const uint32_t size : sizes) {
            SCOPED_TRACE("actor " + std::to_string(i) + " at " + describe(a) + ", tried at size " + std::to_string(size));
            EXPECT_GE(size, 7u);
            EXPECT_TRUE(FreePlaces(size).free(a.x, a.y)) << "outside the arena or on a wall";
            for (int32_t d = 0; d < i; ++d) {
                const Actor& b = world.actors[d];
                EXPECT_FALSE(squares_overlap(a.x, a.y, size, b.x, b.y, b.size)) << "overlaps actor " << d;
            }
            if (i != world.player_index) {
                for (const uint32_t player_size : {player.size, LARGEST_CARRIED_SIZE}) {
                    EXPECT_FALSE(in_box_of(a, player, player_size)) << "sees the player where it starts";
                }
            }
        }
    }
}

TEST_P(ShippedLevel, ThePortalCanBeReachedAndEveryBotShot) {
    const Actor player = world.actors[world.player_index];
    const Rect& p = world.portal;
    EXPECT_TRUE(point_in_rect(ARENA_RECT, p.left, p.top) && point_in_rect(ARENA_RECT, p.right, p.bottom))
        << "the portal lies outside the arena";
    for (const uint32_t size : {player.size, LARGEST_CARRIED_SIZE}) {
        SCOPED_TRACE("the player at size " + std::to_string(size));
        const std::vector<uint8_t> reach = FreePlaces(size).reachable_from(player.x, player.y);
        bool portal_reached = false;
        for (int32_t y = std::max(p.top, 0); y <= std::min(p.bottom, 479) && !portal_reached; ++y) {
            for (int32_t x = std::max(p.left, 0); x <= std::min(p.right, 639); ++x) {
                if (reach[static_cast<size_t>(y * FreePlaces::WIDTH + x)] != 0) {
                    portal_reached = true;
                    break;
                }
            }
        }
        EXPECT_TRUE(portal_reached) << "the player's centre cannot get into the portal";

        // A bot may wander, but where it starts, some place the player can
        // reach must have it within the shot's range with no wall between.
        for (int32_t i = 0; i <= world.last_actor; ++i) {
            if (i == world.player_index) continue;
            const Actor& bot = world.actors[i];
            const int64_t range = player.range;
            bool can_shoot = false;
            for (int32_t y = 0; y < FreePlaces::HEIGHT && !can_shoot; y += 2) {
                for (int32_t x = 0; x < FreePlaces::WIDTH && !can_shoot; x += 2) {
                    const int64_t dx = x - bot.x;
                    const int64_t dy = y - bot.y;
                    if (dx * dx + dy * dy > range * range) continue;
                    can_shoot = reach[static_cast<size_t>(y * FreePlaces::WIDTH + x)] != 0 &&
                                line_clear_of_walls(x, y, bot.x, bot.y);
                }
            }
            EXPECT_TRUE(can_shoot) << "bot " << i << " at " << describe(bot) << " cannot be shot from anywhere";
        }
    }
}

// The lines of a text block as the level page cuts them: each ended by a
// line feed.
std::vector<std::string> level_text_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last line feed is never shown";
    return lines;
}

class ShippedLevelText : public ::testing::TestWithParam<std::tuple<Edition, int>> {};

TEST_P(ShippedLevelText, LoadsSaysSomethingAndFitsThePage) {
    const auto& [edition, level] = GetParam();
    const LoadedLevel loaded = load_shipped_level(edition, level);
    ASSERT_EQ(loaded.result, 0) << file_of(edition, level_file_name(level)) << " does not load: line "
                                << loaded.report->line_number << ": " << utf8_from_cp1251(loaded.report->message);
    const std::vector<std::string> lines = level_text_lines(loaded.tables->level_text);
    EXPECT_LE(lines.size(), static_cast<size_t>(LEVEL_TEXT_ROWS));
    size_t said = 0;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), static_cast<size_t>(LEVEL_TEXT_COLUMNS)) << utf8_from_cp1251(line);
        EXPECT_TRUE(!edition.ascii_only || printable_ascii(line)) << "not plain ASCII: " << utf8_from_cp1251(line);
        said += line.find_first_not_of(' ') != std::string::npos;
    }
    EXPECT_GE(said, 2u) << "the page should tell the player something";
}

// The English edition cannot drift from the game's own: every English level
// is its Russian level, actor for actor and wall for wall, and only its text
// is another.
class EnglishLevel : public ::testing::TestWithParam<int> {};

std::array<int64_t, 6> level_numbers(const Actor& a) {
    return {a.x, a.y, a.heading, a.speed, a.size, a.range};
}
std::array<int32_t, 4> level_numbers(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST_P(EnglishLevel, IsTheRussianLevelWithAnotherText) {
    const LoadedLevel ru = load_shipped_level(RUSSIAN, GetParam());
    const LoadedLevel en = load_shipped_level(ENGLISH, GetParam());
    ASSERT_EQ(ru.result, 0);
    ASSERT_EQ(en.result, 0) << "line " << en.report->line_number << ": " << utf8_from_cp1251(en.report->message);
    const LevelTables& r = *ru.tables;
    const LevelTables& e = *en.tables;
    EXPECT_EQ(e.player_index, r.player_index);
    ASSERT_EQ(e.last_actor, r.last_actor) << "another number of actors";
    ASSERT_EQ(e.last_wall, r.last_wall) << "another number of walls";
    for (int32_t i = 0; i <= r.last_actor; ++i) {
        EXPECT_EQ(level_numbers(e.actors[i]), level_numbers(r.actors[i]))
            << "actor " << i << " (x, y, heading, speed, size, range)";
    }
    for (int32_t w = 0; w <= r.last_wall; ++w) {
        EXPECT_EQ(level_numbers(e.walls[w]), level_numbers(r.walls[w]))
            << "wall " << w << " (left, top, right, bottom)";
    }
    EXPECT_EQ(level_numbers(e.portal), level_numbers(r.portal)) << "the portal (left, top, right, bottom)";
    EXPECT_STRNE(e.level_text, r.level_text) << "the text is not translated";
}

// Every byte of a text file as the game reads it: unscrambled, line ends
// dropped.
std::set<uint8_t> bytes_of_packed_text(const std::string& packed) {
    std::set<uint8_t> bytes;
    for (const char c : packed) {
        const auto b = static_cast<uint8_t>(static_cast<uint8_t>(c) ^ 0x0F);
        if (b != '\r' && b != '\n') bytes.insert(b);
    }
    return bytes;
}

// The help text as the game fills its store: the version line first, then
// every line of the file.
class ShippedHelp : public ::testing::TestWithParam<Edition> {};

TEST_P(ShippedHelp, ScrollsAndEveryLineFitsThePage) {
    const Edition& edition = GetParam();
    const std::string file = file_of(edition, "g_help.dat");
    const InRunFolder run_folder;
    reset_world();
    TextStore& store = world.help_text;
    char path[DATA_PATH_CAPACITY];
    ASSERT_TRUE(data_file_path(file.c_str(), path, sizeof path));
    ASSERT_EQ(check_text_file(store, path), TEXT_FILE_OK);
    ASSERT_EQ(store.init_store(), 0);
    ASSERT_EQ(store.append_text("Current version"), 0);
    ASSERT_EQ(load_text_file(store), 0);

    // Every line of the file arrived (a malformed one would end the text
    // early), and the file's last line end adds one empty line.
    const std::string packed = read_file(file);
    const auto file_lines = static_cast<int32_t>(std::count(packed.begin(), packed.end(), '\n' ^ 0x0F));
    EXPECT_EQ(store.line_count, 1 + file_lines + 1);
    EXPECT_GT(file_lines, HELP_PAGE_LINES) << "the help page should have something to scroll";
    for (int32_t k = 1; k < store.line_count; ++k) {
        const std::string line(store.lines[k], store.lines[k + 1]);
        EXPECT_LE(line.size(), static_cast<size_t>(HELP_LINE_MAX_BYTES))
            << "line " << k << " of the help page: " << utf8_from_cp1251(line);
        const std::string shown = line.substr(0, line.find('\n'));
        EXPECT_TRUE(!edition.ascii_only || printable_ascii(shown)) << "not plain ASCII: " << utf8_from_cp1251(shown);
    }
    reset_world();
}

// The texts the game itself writes on screen: every cp1251("...") literal in
// the game's sources.
std::vector<std::string> game_screen_texts() {
    const std::regex literal(R"re(cp1251\("((?:[^"\\]|\\.)*)"\))re");
    std::vector<std::string> texts;
    const std::filesystem::path root = ARENA_SOURCE_DIR;
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"shell", "sim", "render", "flow", "platform"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
        }
    }
    for (const auto& file : files) {
        const std::string source = read_file(file.string());
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            std::string raw = (*it)[1].str();
            std::string utf8;
            for (size_t i = 0; i < raw.size(); ++i) utf8 += raw[i] == '\\' && i + 1 < raw.size() ? raw[++i] : raw[i];
            std::string text;
            for (size_t pos = 0; pos < utf8.size();) {
                const int32_t code = utf8_next(utf8.data(), utf8.size(), &pos);
                const int byte = code < 0 ? -1 : cp1251_from_unicode(static_cast<uint32_t>(code));
                if (byte < 0) {
                    ADD_FAILURE() << file << ": a screen text the code page cannot hold: " << utf8;
                    break;
                }
                text += static_cast<char>(byte);
            }
            texts.push_back(text);
        }
    }
    return texts;
}

TEST(ShippedFont, HasAGlyphForEveryCharacterAnyTextUses) {
    const InRunFolder run_folder;
    const std::string font = read_file("font_1.dat");
    ASSERT_EQ(font.size(), static_cast<size_t>(FONT_FILE_BYTES));
    const auto has_ink = [&font](uint8_t code) {
        for (int r = 0; r < GLYPH_HEIGHT; ++r) {
            if (font[code * GLYPH_HEIGHT + static_cast<size_t>(r)] != 0) return true;
        }
        return false;
    };
    EXPECT_FALSE(has_ink(' ')) << "a blank is drawn blank";

    // Where each character is needed, for the message.
    std::map<uint8_t, std::string> needed;
    for (int c = 0x21; c <= 0x7E; ++c) needed.emplace(static_cast<uint8_t>(c), "printable ASCII");
    for (int c = 0xC0; c <= 0xFF; ++c) needed.emplace(static_cast<uint8_t>(c), "the Cyrillic alphabet");
    needed.emplace(0xA8, "the Cyrillic alphabet");
    needed.emplace(0xB8, "the Cyrillic alphabet");
    for (const Edition& edition : EDITIONS) {
        std::vector<std::string> files = {file_of(edition, "g_help.dat")};
        for (int level = 0; level <= SHIPPED_LAST_LEVEL; ++level) {
            files.push_back(file_of(edition, level_file_name(level)));
        }
        for (const std::string& file : files) {
            const std::string packed = read_file(file);
            EXPECT_FALSE(packed.empty()) << file << " is missing";
            for (const uint8_t b : bytes_of_packed_text(packed)) needed.emplace(b, file);
        }
    }
    const std::vector<std::string> texts = game_screen_texts();
    EXPECT_GE(texts.size(), 8u) << "the game's own screen texts were not found in its sources";
    for (const std::string& text : texts) {
        for (const char c : text) needed.emplace(static_cast<uint8_t>(c), "the game's screen text " + utf8_from_cp1251(text));
    }
    for (const auto& [code, where] : needed) {
        if (code == ' ' || code == 0xA0) continue;
        EXPECT_TRUE(has_ink(code)) << "no glyph for " << utf8_from_cp1251(std::string(1, static_cast<char>(code)))
                                   << " (code " << int{code} << "), needed by " << where;
    }
}

std::string level_test_name(const ::testing::TestParamInfo<int>& level) {
    return "level" + std::to_string(level.param);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevel, ::testing::Range(0, SHIPPED_LAST_LEVEL + 1), level_test_name);
INSTANTIATE_TEST_SUITE_P(EveryLevel, EnglishLevel, ::testing::Range(0, SHIPPED_LAST_LEVEL + 1), level_test_name);
INSTANTIATE_TEST_SUITE_P(EveryEditionAndLevel, ShippedLevelText,
                         ::testing::Combine(::testing::ValuesIn(EDITIONS), ::testing::Range(0, SHIPPED_LAST_LEVEL + 1)),
                         [](const ::testing::TestParamInfo<std::tuple<Edition, int>>& p) {
                             return std::string(std::get<0>(p.param).name) + "_level" +
                                    std::to_string(std::get<1>(p.param));
                         });
INSTANTIATE_TEST_SUITE_P(EveryEdition, ShippedHelp, ::testing::ValuesIn(EDITIONS),
                         [](const ::testing::TestParamInfo<Edition>& p) { return std::string(p.param.name); });

}  // namespace
