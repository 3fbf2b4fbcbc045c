/*
 * Turns a level argument into a LabLevel and loads levels into the shared world. resolve_level
 * chooses between a shipped level number and a file, and packs a text source in memory when
 * needed. It then does a trial load into world to learn the player's size, and clears world again.
 * start_lab_level later loads the same level again and sets the game playing. Packed bytes reach
 * the game's path-based loader through an anonymous memory file.
 */
#include "tools/lab/lab_level.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "flow/game_flow.h"
#include "flow/level_loader.h"
#include "sim/geometry.h"
#include "sim/world.h"
#include "tools/text_codec.h"

namespace {

// Highest number read as a shipped level; parse_level_number refuses anything larger, so "11" is
// taken as a file name.
constexpr int32_t LAST_SHIPPED_LEVEL = 10;
// Each shipped level adds one to the carried size until it reaches this cap.
constexpr uint32_t CARRIED_SIZE_CAP = 25;

bool read_bytes(const std::string& path, std::string& bytes) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    bytes.clear();
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
    // Running out of bytes ends the loop normally; only a stream error makes the read fail.
    const bool ok = std::ferror(in) == 0;
    std::fclose(in);
    return ok;
}

// A source has plain line feeds, a packed file scrambled ones; failing
// both, the name decides.
bool looks_packed(const std::string& bytes, const std::string& name) {
    // When exactly one kind of line break is present, it decides the case. With both kinds or
    // neither, as in a one-line file, only a .dat suffix marks the file as packed.
    const bool has_lf = bytes.find('\n') != std::string::npos;
    const bool has_scrambled_lf = bytes.find(static_cast<char>('\n' ^ 0x0F)) != std::string::npos;
    if (has_lf != has_scrambled_lf) return has_scrambled_lf;
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".dat") == 0;
}

bool parse_level_number(const std::string& s, int32_t& number) {
    // Only one or two digits count, so "-1" or "007" fall through to being file paths.
    if (s.empty() || s.size() > 2) return false;
    number = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return number <= LAST_SHIPPED_LEVEL;
}

// Loads a packed level file held in memory through a file of its own, since
// the loader reads by path.
int32_t load_from_bytes(const std::string& packed, LevelReport* report) {
    const int fd = memfd_create("arena-lab-level", MFD_CLOEXEC);
    if (fd < 0) return 1;
    size_t done = 0;
    while (done < packed.size()) {
        const ssize_t n = write(fd, packed.data() + done, packed.size() - done);
        // A failed or zero-length write stops the loop; the size check below then returns 1
        // without calling the loader.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    int32_t result = 1;
    if (done == packed.size()) {
        // The loader opens this /proc path, which reaches the memory file through the descriptor
        // that is still open.
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        result = load_level_file(path.c_str(), world.actors, world.player_index, world.last_actor,
                                 world.last_wall, world.walls, world.portal, world.level_text, report);
    }
    close(fd);
    return result;
}

bool load_into_world(const LabLevel& level, std::string& error) {
    // The world is reset before each load so that no earlier level's state is left in it.
    world = WorldState{};
    auto report = std::make_unique<LevelReport>();
    const int32_t result =
        level.packed.empty()
            ? load_level_file(level.path.c_str(), world.actors, world.player_index, world.last_actor,
                              world.last_wall, world.walls, world.portal, world.level_text, report.get())
            : load_from_bytes(level.packed, report.get());
    if (result == 0) return true;
    // The loader's message is converted from cp1251; the error reads like "path:12: the level does
    // not load: message", with the line part only when the report gives a line number.
    const std::string message = utf8_from_cp1251(report->message);
    error = level.path;
    if (report->line_number > 0) {
        error += ':';
        error += std::to_string(report->line_number);
    }
    error += ": the level does not load";
    if (!message.empty()) error += ": " + message;
    return false;
}

}  // namespace

bool resolve_level(const std::string& argument, const std::string& data_dir, uint32_t size_override,
                   LabLevel& level, std::string& error) {
    level = LabLevel{};
    level.label = argument;
    int32_t number = 0;
    if (parse_level_number(argument, number)) {
        level.number = number;
        level.path = data_dir + "/level" + std::to_string(number) + ".dat";
    } else {
        level.path = argument;
        std::string bytes;
        if (!read_bytes(argument, bytes)) {
            error = argument + ": cannot read the level file";
            return false;
        }
        // A packed file leaves level.packed empty, so load_into_world reads it by path; a source
        // is packed here and is loaded from those bytes instead.
        if (!looks_packed(bytes, argument)) {
            TextFinding finding;
            if (!pack_text(bytes, level.packed, finding)) {
                error = argument + ":" + std::to_string(finding.line) + ": " + finding.message;
                return false;
            }
        }
    }
    if (!load_into_world(level, error)) return false;
    // This is the size from the level's own data; it is kept only for a file with no override.
    level.player_size = world.actors[world.player_index].size;
    if (size_override != 0) {
        level.player_size = size_override;
    } else if (level.number > 0) {
        // Level 0 gives the starting size, then one is added per level up to the cap: with size 23
        // in level 0, levels 1 to 3 give 24, 25, 25, so level 3 gets 25.
        LabLevel opening;
        opening.path = data_dir + "/level0.dat";
        if (!load_into_world(opening, error)) return false;
        uint32_t size = world.actors[world.player_index].size;
        for (int32_t n = 1; n <= level.number; ++n) size = size < CARRIED_SIZE_CAP ? size + 1 : size;
        level.player_size = size;
    }
    // The trial loads leave the world cleared; start_lab_level loads the level again when it
    // begins.
    world = WorldState{};
    return true;
}

bool start_lab_level(const LabLevel& level, std::string& error) {
    if (!load_into_world(level, error)) return false;
    set_actor_size(world.actors[world.player_index], static_cast<int32_t>(level.player_size));
    level_start_reset();
    // A level file (number -1) runs as level 1.
    world.level = level.number < 0 ? 1 : level.number;
    world.GameState = PLAYING;
    world.resume_state = PLAYING;
    return true;
}
