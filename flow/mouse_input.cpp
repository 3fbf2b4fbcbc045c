// The mouse in the window: highlighting the button under the pointer, the
// left button (firing, and the buttons' actions), the wheel on the help page.
#include "flow/buttons.h"
#include "flow/game_flow.h"
#include "flow/key_bindings.h"
#include "flow/message_handlers.h"
#include "render/pages.h"
#include "sim/geometry.h"
#include "sim/world.h"

namespace {

constexpr int32_t WHEEL_STEP_PIXELS = 10;
constexpr int32_t HELP_LINE_HEIGHT = 16;

bool confirmation_showing() { return world.GameState == MENU && world.confirm_open == 1; }

void open_confirmation() {
    world.confirm_open = 1;
    world.saved_continue_disabled = world.buttons[CONTINUE_BUTTON].disabled;
    for (int32_t b = 0; b < list_button_count(); ++b) world.buttons[b].disabled = 1;
}

void close_confirmation() {
    world.confirm_open = 0;
    for (int32_t b = 0; b < list_button_count(); ++b) world.buttons[b].disabled = 0;
    world.buttons[CONTINUE_BUTTON].disabled = world.saved_continue_disabled;
}

void carry_out(int32_t action) {
    switch (action) {
        case ACTION_HELP: world.GameState = HELP; break;
        case ACTION_EXIT: open_confirmation(); break;
        case ACTION_BACK_TO_MENU: world.GameState = MENU; break;
        case ACTION_NEW_GAME: start_new_game(); break;
        case ACTION_CONTINUE:
            // Enabled and past the opening page of a new game.
            if (world.buttons[CONTINUE_BUTTON].disabled != 1 && world.level != 0) world.GameState = PLAYING;
            break;
        default: break;  // the intro does nothing
    }
}

// The button fires unless the player bound firing to keys alone; it still
// presses the screen's buttons.
bool button_fires() { return action_of_key(VK_LBUTTON) == KEY_FIRE; }

}  // namespace

void on_mouse_move(int32_t x, int32_t y) {
    if (world.GameState != HELP && world.GameState != MENU) return;
    if (confirmation_showing()) {
        for (int b : {CONFIRM_YES_BUTTON, CONFIRM_NO_BUTTON}) {
            world.buttons[b].highlighted = point_in_button(world.buttons[b], x, y) ? 1 : 0;
        }
        return;
    }
    const ScreenButton* hit = hit_list_button(x, y);
    for (int32_t b = 0; b < list_button_count(); ++b) {
        world.buttons[b].highlighted = &world.buttons[b] == hit ? 1 : 0;
    }
}

void on_left_button_down(WindowHandle window, int32_t x, int32_t y) {
    if (Actor* player = player_actor(); player != nullptr && button_fires()) player->fire_request = 1;
    if (confirmation_showing()) {
        if (point_in_button(world.buttons[CONFIRM_YES_BUTTON], x, y)) {
            request_quit(window);
        } else if (point_in_button(world.buttons[CONFIRM_NO_BUTTON], x, y)) {
            close_confirmation();
        }
        return;
    }
    if (const ScreenButton* hit = hit_list_button(x, y)) carry_out(hit->action);
}

void on_left_button_up() {
    if (Actor* player = player_actor(); player != nullptr && button_fires()) player->fire_request = 0;
}

void on_mouse_wheel(int32_t distance) {
    if (world.GameState != HELP) return;
    if (distance > 0) {
        scroll_help_up(WHEEL_STEP_PIXELS);
    } else {
        scroll_help_down(WHEEL_STEP_PIXELS);
    }
}

void scroll_help_up(int32_t pixels) {
    TextStore& help = world.help_text;
    help.scroll_offset -= pixels;
    if (help.scroll_offset < 0) help.scroll_offset = 0;
}

void scroll_help_down(int32_t pixels) {
    TextStore& help = world.help_text;
    // With fewer lines than the page shows the bound is negative; the page
    // then does not scroll and does not read the offset.
    const int32_t last_offset = (help.line_count - HELP_PAGE_LINES) * HELP_LINE_HEIGHT;
    help.scroll_offset += pixels;
    if (help.scroll_offset > last_offset) help.scroll_offset = last_offset;
}

void turn_player_by_mouse(int32_t mouse_dx) {
    if (!player_slot_valid()) return;
    Actor& player = world.actors[world.player_index];
    const int64_t heading = turned_on_below_zero(turned_back_above(int64_t{player.heading} + mouse_dx));
    player.heading = trunc_to_i32(static_cast<double>(heading));
}
