// The keyboard: quitting and the pitch line in every state, then what each
// screen does with its keys; the movement keys' bits while playing. Keys
// are looked up by the action they are bound to (key_bindings).
#include <cstdio>

#include "flow/buttons.h"
#include "flow/game_flow.h"
#include "flow/key_bindings.h"
#include "flow/message_handlers.h"
#include "flow/program_state.h"
#include "sim/geometry.h"
#include "sim/log_writer.h"
#include "sim/world.h"

namespace {

constexpr int32_t TURN_STEP_DEGREES = 15;
constexpr int32_t HELP_KEY_STEP_PIXELS = 4;
constexpr int32_t PORTAL_ENTRY_OFFSET = 10;

// The move_keys bit of a key bound to a movement, or 0.
int32_t movement_bit(uint32_t key) {
    switch (action_of_key(key)) {
        case KEY_FORWARD: return MOVE_FORWARD;
        case KEY_BACK: return MOVE_BACK;
        case KEY_LEFT: return MOVE_LEFT;
        case KEY_RIGHT: return MOVE_RIGHT;
        default: return 0;
    }
}

bool is_menu_key(uint32_t key) { return action_of_key(key) == KEY_MENU; }

// Formed wide: a heading from a level file may lie anywhere in 32 bits, and
// the one correction by a full turn brings the sum back within them.
void turn_left(Actor& player) {
    player.heading = static_cast<int32_t>(turned_on_below_zero(int64_t{player.heading} - TURN_STEP_DEGREES));
}

void turn_right(Actor& player) {
    player.heading = static_cast<int32_t>(turned_back_above(int64_t{player.heading} + TURN_STEP_DEGREES));
}

// Every other live actor loses a point of size; a size already at 0 stays
// there (the tick removes it) instead of wrapping round to a giant.
void shrink_others() {
    for (int32_t i = 0; i <= world.last_actor && i < ACTOR_TABLE_SIZE; ++i) {
        if (i == world.player_index) continue;
        Actor& a = world.actors[i];
        if (a.size > 0) a.size -= 1;
    }
}

void key_down_playing(uint32_t key) {
    Actor* player = player_actor();
    const KeyAction action = action_of_key(key);
    if (action == KEY_MENU) {
        world.GameState = MENU;
    } else if (movement_bit(key) != 0) {
        world.move_keys |= movement_bit(key);
    } else if (key == VK_F3) {
        world.cheat_mode = 1 - world.cheat_mode;
    } else if (player == nullptr) {
        return;
    } else if (action == KEY_TURN_LEFT) {
        turn_left(*player);
    } else if (action == KEY_TURN_RIGHT) {
        turn_right(*player);
    } else if (key == VK_F6 && world.cheat_mode == 1) {
        shrink_others();
    } else if (key == VK_F7 && world.cheat_mode == 1) {
        player->x = world.portal.left + PORTAL_ENTRY_OFFSET;
        player->y = world.portal.top + PORTAL_ENTRY_OFFSET;
    }
}

// The arrows scroll whatever they are bound to elsewhere.
void key_down_help(uint32_t key) {
    if (is_menu_key(key)) {
        world.GameState = MENU;
    } else if (key == VK_UP) {
        scroll_help_up(HELP_KEY_STEP_PIXELS);
    } else if (key == VK_DOWN) {
        scroll_help_down(HELP_KEY_STEP_PIXELS);
    }
}

// The quit confirmation does not hold the keyboard: the menu and help keys
// act while it is open.
void key_down_menu(uint32_t key) {
    if (is_menu_key(key)) {
        leave_menu();
    } else if (action_of_key(key) == KEY_HELP) {
        world.GameState = HELP;
    }
}

}  // namespace

void on_key_down(WindowHandle window, uint32_t key) {
    if (key == VK_F12) request_quit(window);
    if (key == VK_F11) {
        std::snprintf(world.line_buffer, sizeof world.line_buffer, ":-) in-game mem_pitch=%d", surface_pitch);
        if (game_log != nullptr) game_log->Write(world.line_buffer);
    }
    // A key bound to firing fires in every state, as the mouse button does.
    if (action_of_key(key) == KEY_FIRE) {
        if (Actor* player = player_actor()) player->fire_request = 1;
    }
    switch (world.GameState) {
        case PLAYING: key_down_playing(key); break;
        case LEVEL_DONE:
            if (is_menu_key(key)) go_on_to_next_level();
            break;
        case HELP: key_down_help(key); break;
        case MENU: key_down_menu(key); break;
        default:  // the destroyed player, a failed load, anything else
            if (is_menu_key(key)) world.GameState = MENU;
            break;
    }
}

void on_key_up(uint32_t key) {
    if (action_of_key(key) == KEY_FIRE) {
        if (Actor* player = player_actor()) player->fire_request = 0;
    }
    if (world.GameState != PLAYING) return;
    const int32_t bit = movement_bit(key);
    if (bit == 0) return;
    world.move_keys &= ~bit;
    if (Actor* player = player_actor()) player->speed = 0;
}
