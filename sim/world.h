// The world state: every piece of game state in one record with one
// program-wide instance, read and written directly by every subsystem.
#pragma once

#include <cstdint>
#include <mutex>

#include "sim/text_store.h"

// A rectangle, inclusive on all four sides. Walls, the portal, the arena and
// the screen clip rectangle are Rects.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
using WallSegment = Rect;
using Portal = Rect;

// One moving, shooting body: the player or a bot. 43 32-bit words; the
// plug-in owns bot_memory, the game never interprets it.
struct Actor {
    int32_t x;
    int32_t y;
    int32_t next_x;
    int32_t next_y;
    int32_t view_dx;  // end of the heading line the renderer draws, from (x, y)
    int32_t view_dy;
    int32_t heading;  // whole degrees clockwise from up
    uint32_t speed;   // pixels per tick
    int32_t may_move;
    uint32_t size;    // half-extent in pixels and hit points at once
    int32_t diag;     // floor(size * sqrt(2) / 2), kept by set_actor_size
    int32_t blocked;  // 0 moved; bit 1 wall, bit 2 actor; 4 left the arena
    int32_t fire_request;
    int32_t fire_cooldown;
    int32_t shot_visible;
    int32_t range;
    int32_t shot_x;
    int32_t shot_y;
    uint8_t bot_memory[100];
};
static_assert(sizeof(Actor) == 43 * 4, "an actor record is 43 32-bit words");

struct ScreenButton {
    Rect area;
    char caption[300];
    int32_t highlighted;
    int32_t disabled;
    int32_t screen;  // the GameState in which the button shows and can be hit
    int32_t action;
};

// What a click on a button does (its action).
constexpr int32_t ACTION_HELP = 1;
constexpr int32_t ACTION_EXIT = 2;  // opens the quit confirmation
constexpr int32_t ACTION_BACK_TO_MENU = 3;
constexpr int32_t ACTION_INTRO = 4;  // does nothing
constexpr int32_t ACTION_NEW_GAME = 5;
constexpr int32_t ACTION_CONTINUE = 6;
// The quit confirmation's buttons carry these, though they are handled by
// their index alone.
constexpr int32_t ACTION_CONFIRM_YES = 7;
constexpr int32_t ACTION_CONFIRM_NO = 8;

// Indices of the quit confirmation's buttons; they lie beyond button_count
// and are handled by name only.
constexpr int CONFIRM_YES_BUTTON = 6;
constexpr int CONFIRM_NO_BUTTON = 7;

// Values of GameState. 5 is never set.
constexpr int32_t PLAYING = 0;
constexpr int32_t DESTROYED = 1;
constexpr int32_t LEVEL_DONE = 2;
constexpr int32_t HELP = 3;
constexpr int32_t MENU = 4;
constexpr int32_t LOAD_FAILED = 6;

constexpr int ACTOR_TABLE_SIZE = 110;
constexpr int WALL_TABLE_SIZE = 110;
constexpr int BUTTON_TABLE_SIZE = 8;
constexpr int CONTINUE_BUTTON = 5;  // index of button 6, "Continue the game"
// What a cell of the menu's field of dots holds.
constexpr uint8_t MENU_DOT_NONE = 0;
constexpr uint8_t MENU_DOT_RESTING = 1;
constexpr uint8_t MENU_DOT_FALLING = 2;

// The screen, 640 x 480 pixels. The arena is the whole screen, and the
// menu's field of dots has a cell for every pixel of it.
constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;
constexpr Rect SCREEN_RECT = {0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
constexpr Rect ARENA_RECT = SCREEN_RECT;

// An actor whose size falls below this is destroyed; the hit points shown
// are the size above it.
constexpr uint32_t DESTROYED_BELOW_SIZE = 7;

// The bits of move_keys, one for each movement key held down.
constexpr int32_t MOVE_FORWARD = 1;
constexpr int32_t MOVE_BACK = 2;
constexpr int32_t MOVE_LEFT = 4;
constexpr int32_t MOVE_RIGHT = 8;
constexpr int32_t MOVE_ALL = MOVE_FORWARD | MOVE_BACK | MOVE_LEFT | MOVE_RIGHT;

constexpr double PI = 3.141592653589793;

// The period of the timer that drives the tick, in milliseconds.
constexpr int32_t TICK_PERIOD_MS = 50;

// The number of the last level; level 0 opens a new game.
constexpr int32_t LAST_LEVEL = 10;

struct WorldState {
    double pi = PI;
    double deg_to_rad = PI / 180;
    int32_t tick_period_ms = TICK_PERIOD_MS;
    int32_t player_index = 1;
    int32_t last_actor = 2;
    int32_t last_wall = 1;
    int32_t GameState = MENU;
    Actor actors[ACTOR_TABLE_SIZE] = {};
    Rect walls[WALL_TABLE_SIZE] = {};
    Rect portal = {};
    char line_buffer[204] = {};
    int32_t cheat_mode = 0;
    int32_t resume_state = 0;
    int32_t level = 0;
    int32_t move_keys = 0;  // MOVE_FORWARD, MOVE_BACK, MOVE_LEFT, MOVE_RIGHT
    int32_t menu_step_pending = 0;
    int32_t menu_anim_counter = 0;
    int32_t last_level = LAST_LEVEL;
    char level_text[3000] = {};
    ScreenButton buttons[BUTTON_TABLE_SIZE] = {};
    int32_t button_count = 1;
    int32_t confirm_open = 0;
    int32_t saved_continue_disabled = 0;
    uint8_t menu_grid[SCREEN_WIDTH * SCREEN_HEIGHT] = {};
    TextStore help_text;
};

extern WorldState world;

// Serialises the timer thread's tick against the main thread: held by the
// tick for its whole run, by the window procedure for one message and by the
// frame composition. Recursive because a message handler may cause another
// message to be delivered synchronously (close destroys the window).
extern std::recursive_mutex world_mutex;

// The buttons that take part in hit-testing and are drawn as the list:
// 1..button_count, within the table.
int32_t list_button_count();

// Whether player_index names a slot of the actor table (a level that failed
// to load may leave any number there).
bool player_slot_valid();
