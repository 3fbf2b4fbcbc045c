// Checking a level file the way the game loads it, and the warnings a level
// author wants about what the game will then do with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/level_loader.h"
#include "sim/world.h"

// What a level loads into: the world's level members, held apart from the
// world.
struct LevelTables {
    Actor actors[ACTOR_TABLE_SIZE] = {};
    int32_t player_index = 0;
    int32_t last_actor = 0;
    int32_t last_wall = 0;
    Rect walls[WALL_TABLE_SIZE] = {};
    Rect portal = {};
    char level_text[LEVEL_TEXT_CAPACITY] = {};
};

// A remark about a line of the file (0: about the whole file).
struct LevelFinding {
    int32_t line = 0;
    std::string message;  // UTF-8
};

// The level-completed page shows this much of the text block.
constexpr size_t LEVEL_PAGE_COLUMNS = 77;
constexpr size_t LEVEL_PAGE_LINES = 13;

struct LevelCheck {
    std::unique_ptr<LevelTables> tables = std::make_unique<LevelTables>();
    std::unique_ptr<LevelReport> report = std::make_unique<LevelReport>();
    int32_t result = 1;  // load_level's: 0 when the level loads
    // Number lines that are not plain numbers, up to the end or the first
    // problem; errors, though the game reads them.
    std::vector<LevelFinding> number_errors;
    std::vector<LevelFinding> warnings;
};

// Loads the packed level at path with the game's loader; on success adds the
// warnings of level_warnings.
LevelCheck check_level_file(const char* path);

// The same for the bytes of a packed level in memory.
LevelCheck check_level_image(const std::string& packed);

// The report's number lines that are not plain numbers, each with what the
// game reads there.
std::vector<LevelFinding> number_errors(const LevelReport& report);

// What the game will do that the author may not intend: an actor that the
// first tick removes, outside the arena, overlapping a wall or another
// actor; a portal the player can never stand in; text lines the level page
// cannot show. Uses the game's own tests.
std::vector<LevelFinding> level_warnings(const LevelTables& level, const LevelReport& report);
