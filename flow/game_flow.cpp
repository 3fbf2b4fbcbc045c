/*
 * Moves the game between its states and levels. start_level loads either the override image or
 * levelN.dat into the world's actor, wall and portal tables. On failure it logs the file, line and
 * message, then drops to LOAD_FAILED with level 0 and Continue disabled. start_new_game,
 * go_on_to_next_level, leave_menu and start_game_at_level each set world.level, call start_level,
 * and only on success clear move_keys, log the position and set the states. load_report and
 * load_failure_line are file-level buffers shared by every load and by the failure log.
 */
#include "flow/game_flow.h"

#include <cstdio>

#include "flow/level_loader.h"
#include "render/cp1251.h"
#include "sim/geometry.h"
#include "sim/log_writer.h"

namespace {

// The carried size grows by one per level up to this.
constexpr uint32_t CARRIED_SIZE_CAP = 25;

// "debug, <what> level=..., x=..., y=..." with the player's position.
void log_level_line(const char* what) {
    const Actor* player = player_actor();
    // Without a valid player slot the debug line reports position 0, 0.
    const int32_t x = player != nullptr ? player->x : 0;
    const int32_t y = player != nullptr ? player->y : 0;
    std::snprintf(world.line_buffer, sizeof world.line_buffer, "debug, %s level=%u, x=%d, y=%d", what,
                  static_cast<unsigned>(world.level), x, y);
    if (game_log != nullptr) game_log->Write(world.line_buffer);
}

}  // namespace

Actor* player_actor() {
    if (!player_slot_valid()) return nullptr;
    return &world.actors[world.player_index];
}

void disable_continue() {
    world.buttons[CONTINUE_BUTTON].disabled = 1;
    // While the confirmation is open it holds a saved Continue state that closing brings back;
    // updating that copy too keeps closing from enabling Continue again.
    if (world.confirm_open == 1) world.saved_continue_disabled = 1;
}

void level_start_reset() {
    // Bounded both by last_actor and by the table size, since last_actor is whatever the loader
    // stored.
    for (int32_t i = 0; i <= world.last_actor && i < ACTOR_TABLE_SIZE; ++i) {
        Actor& a = world.actors[i];
        a.fire_request = 0;
        a.fire_cooldown = 0;
        a.shot_visible = 0;
        // Recomputes the values derived from size; go_on_to_next_level calls this again after it
        // raises the carried size.
        set_actor_size(a, static_cast<int32_t>(a.size));
    }
}

namespace {

// Where the last load stopped and why. Static: the game allocates nothing
// while it plays.
LevelReport load_report;
char load_failure_line[1200];

// A level that does not load shows a black screen; the log says which file
// and why, in the data tool's words, for the level's author.
void log_load_failure(const char* file) {
    // %.300s caps the file name at 300 bytes, leaving room for the line number and message, e.g.
    // "cannot load the level: level3.dat:12: error: " followed by the message.
    size_t n = static_cast<size_t>(std::snprintf(load_failure_line, sizeof load_failure_line,
                                                 "cannot load the level: %.300s", file));
    if (load_report.line_number > 0) {
        n += static_cast<size_t>(std::snprintf(load_failure_line + n, sizeof load_failure_line - n, ":%d",
                                               load_report.line_number));
    }
    n += static_cast<size_t>(std::snprintf(load_failure_line + n, sizeof load_failure_line - n, ": error: "));
    // The message quotes the file's own line: Windows-1251, told in UTF-8.
    for (const char* c = load_report.message; *c != '\0'; ++c) {
        char bytes[4];
        const uint32_t code = cp1251_to_unicode(static_cast<uint8_t>(*c));
        // A byte with no Unicode mapping (code 0) is shown as U+FFFD.
        const size_t length = utf8_encode(code == 0 ? 0xFFFD : code, bytes);
        // Stops before a character that would leave no room for the terminator written after the
        // loop.
        if (n + length >= sizeof load_failure_line) break;
        for (size_t i = 0; i < length; ++i) load_failure_line[n++] = bytes[i];
    }
    load_failure_line[n] = '\0';
    if (game_log != nullptr) game_log->Write(load_failure_line);
}

// The level named at start in place of its file.
int32_t load_overriding_level() {
    const int32_t result = load_level_image(level_override.bytes, level_override.size, world.actors,
                                            world.player_index, world.last_actor, world.last_wall, world.walls,
                                            world.portal, world.level_text, &load_report);
    if (result != 0) log_load_failure(level_override.name);
    return result;
}

}  // namespace

LevelOverride level_override;

bool start_level() {
    int32_t result = 0;
    // The override replaces only the level number it was given for; every other level still loads
    // from its own file.
    if (level_override.bytes != nullptr && world.level == level_override.number) {
        result = load_overriding_level();
    } else {
        char name[32];
        std::snprintf(name, sizeof name, "level%i.dat", world.level);
        result = load_level(name, world.actors, world.player_index, world.last_actor, world.last_wall, world.walls,
                            world.portal, world.level_text, &load_report);
        if (result != 0) log_load_failure(load_report.file);
    }
    if (result != 0) {
        world.level = 0;
        world.GameState = LOAD_FAILED;
        disable_continue();
        return false;
    }
    level_start_reset();
    return true;
}

void start_new_game() {
    world.level = 0;
    if (!start_level()) return;
    world.move_keys = 0;
    world.resume_state = PLAYING;
    // Level 0's page is shown as a completed level, so Escape there calls go_on_to_next_level and
    // starts level 1.
    world.GameState = LEVEL_DONE;
    world.level = 0;
    world.buttons[CONTINUE_BUTTON].disabled = 0;
    log_level_line("new");
}

void go_on_to_next_level() {
    // After the last level the game returns to the menu with level 0 and resume_state PLAYING, so
    // the next leave_menu starts level 1 again.
    if (world.level >= world.last_level) {
        world.GameState = MENU;
        world.level = 0;
        world.resume_state = PLAYING;
        disable_continue();
        return;
    }
    world.level += 1;
    const Actor* before = player_actor();
    const bool carry = before != nullptr;
    // Size and heading are read before start_level overwrites the actor table. The size then grows
    // by one up to the cap: 24 becomes 25, and 25 stays 25.
    const uint32_t size = carry ? before->size : 0;
    const int32_t heading = carry ? before->heading : 0;
    if (!start_level()) return;
    // The loader checked the new slot; what it replaced may not have been one.
    if (carry) {
        Actor& player = world.actors[world.player_index];
        player.size = size < CARRIED_SIZE_CAP ? size + 1 : size;
        player.heading = heading;
    }
    world.move_keys = 0;
    log_level_line("next");
    // A second reset so the size-derived values match the raised carried size.
    level_start_reset();
    world.GameState = PLAYING;
    world.resume_state = PLAYING;
}

void leave_menu() {
    if (world.resume_state == PLAYING) {
        // Level 0 counts as no game begun, so level 1 is loaded before play resumes.
        if (world.level == 0) {
            world.level = 1;
            if (!start_level()) return;
        }
        world.move_keys = 0;
        log_level_line("where?");
    }
    world.GameState = world.resume_state;
}

void start_game_at_level(int32_t number) {
    // Zero or a negative number goes through start_new_game.
    if (number <= 0) {
        start_new_game();
        return;
    }
    world.level = number;
    if (!start_level()) return;
    world.move_keys = 0;
    log_level_line("where?");
    world.resume_state = PLAYING;
    world.GameState = PLAYING;
}
