// Pictures of a replay: its frames, composed by the game's own frame
// composition, as an animated GIF (through giflib) or as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/replay.h"

struct ReplayMediaOptions {
    std::string gif_path;    // empty: no GIF
    std::string frames_dir;  // empty: no PNGs
    int32_t every = 2;       // a frame every this many ticks
    std::string font_path;   // the game's font, for the hit points; empty for none
};

// Runs the replay (see replay_run) and writes its pictures. error tells
// why no pictures could be written.
ReplayOutcome replay_with_media(const std::vector<uint8_t>& bytes, const ReplayMediaOptions& options,
                                std::string& error);
