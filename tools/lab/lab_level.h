// The levels of a lab battle: a shipped level by its number, read from the
// game's data folder, or any level file, packed or its UTF-8 source; and the
// size the player brings to it.
#pragma once

#include <cstdint>
#include <string>

struct LabLevel {
    std::string label;     // "3", or the file's name
    std::string path;      // the packed file the game's loader reads
    std::string packed;    // the packed bytes, when made from a source
    int32_t number = -1;   // the shipped level's number, or -1 for a file
    uint32_t player_size = 0;
};

// A command-line level: a number 0..10 names a shipped level in data_dir,
// anything else is a level file. The player's size is size_override when
// it is not 0; otherwise, for a shipped level, the size a player brings to
// it after a straight run from a new game (level 0's size, one more per
// level, up to 25); for a file, the file's own.
bool resolve_level(const std::string& argument, const std::string& data_dir, uint32_t size_override,
                   LabLevel& level, std::string& error);

// Resets the world and puts it at the start of the level, playing, the way
// the game starts a level. Returns false with a reason when it does not
// load.
bool start_lab_level(const LabLevel& level, std::string& error);
