// The game's shipped data as the build puts it into the run folder, and the
// world set up from a shipped level the way the game starts a level.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "flow/game_flow.h"
#include "flow/level_loader.h"
#include "sim/geometry.h"
#include "sim/world.h"

// The level files are level0.dat .. level10.dat.
constexpr int SHIPPED_LAST_LEVEL = 10;
// The player's size grows by one per level up to this, so every level must
// also work for a player this big.
constexpr uint32_t LARGEST_CARRIED_SIZE = 25;

// The run folder (ARENA_RUN_DIR, given by the build) is the current directory
// for the life of the object, as it is for the game.
class InRunFolder {
public:
    InRunFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(ARENA_RUN_DIR); }
    ~InRunFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    InRunFolder(const InRunFolder&) = delete;
    InRunFolder& operator=(const InRunFolder&) = delete;

private:
    std::filesystem::path previous_;
};

inline std::string level_file_name(int level) { return "level" + std::to_string(level) + ".dat"; }

// Loads a shipped level from the current directory into the world, applies
// the level-start reset and starts play; returns load_level's result.
inline int32_t start_shipped_level(int level) {
    const std::string name = level_file_name(level);
    const int32_t result = load_level(name.c_str(), world.actors, world.player_index, world.last_actor,
                                      world.last_wall, world.walls, world.portal, world.level_text);
    if (result != 0) return result;
    level_start_reset();
    world.level = level;
    world.GameState = PLAYING;
    return 0;
}
