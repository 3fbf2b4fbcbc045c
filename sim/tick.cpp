#include "sim/tick.h"

#include <cmath>
#include <cstdio>

#include "sim/aiming.h"
#include "sim/collision.h"
#include "sim/geometry.h"
#include "sim/log_writer.h"
#include "sim/shots.h"
#include "sim/world.h"

namespace {

// Destroyed actors leave the table: the last live record moves into the
// slot and player_index follows the player. A record moved in is examined
// again only in the next tick.
void remove_destroyed_actors() {
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (world.actors[d].size >= DESTROYED_BELOW_SIZE) continue;
        world.actors[d] = world.actors[world.last_actor];
        if (world.player_index == d) {
            world.GameState = DESTROYED;
            world.resume_state = DESTROYED;
            world.buttons[CONTINUE_BUTTON].disabled = 1;
            // Also what closing an open quit confirmation brings back: a
            // destroyed player is never continued.
            if (world.confirm_open == 1) world.saved_continue_disabled = 1;
        }
        if (world.player_index == world.last_actor) world.player_index = d;
        world.last_actor -= 1;
    }
}

}  // namespace

KeyMove key_move(int32_t move_keys) {
    constexpr int32_t F = MOVE_FORWARD, B = MOVE_BACK, L = MOVE_LEFT, R = MOVE_RIGHT;
    // A pair of opposing keys cancels out; the third key of a triple wins.
    switch (move_keys) {
        case F: case F | L | R: return {true, 10, 0, false};
        case B: case B | L | R: return {true, 3, 0, true};
        case L: case F | B | L: return {true, 5, 270, false};
        case R: case F | B | R: return {true, 5, 90, false};
        case F | L: return {true, 7, 315, false};
        case F | R: return {true, 7, 45, false};
        case B | L: return {true, 6, 45, true};
        case B | R: return {true, 6, 315, true};
        default: return {false, 7, 0, false};  // none, or only opposing keys
    }
}

Point key_move_landing(int32_t x, int32_t y, int32_t heading, const KeyMove& move) {
    // The offset is added in degrees and not reduced.
    const double angle = (static_cast<double>(heading) + move.offset) * world.deg_to_rad;
    const double s = move.speed;
    if (move.backward) return Point{trunc_to_i32(x - std::sin(angle) * s), trunc_to_i32(y + std::cos(angle) * s)};
    return Point{trunc_to_i32(x + std::sin(angle) * s), trunc_to_i32(y - std::cos(angle) * s)};
}

namespace {

void propose_player_move(Actor& a) {
    const double h = a.heading * world.deg_to_rad;
    a.speed = 7;
    a.view_dx = trunc_to_i32(std::sin(h) * 60);
    a.view_dy = trunc_to_i32(-std::cos(h) * 60);
    const KeyMove move = key_move(world.move_keys);
    if (!move.moves) {
        a.next_x = a.x;
        a.next_y = a.y;
        return;
    }
    a.speed = move.speed;
    const Point next = key_move_landing(a.x, a.y, a.heading, move);
    a.next_x = next.x;
    a.next_y = next.y;
}

void propose_bot_move(Actor& a) {
    const double h = a.heading * world.deg_to_rad;
    const double speed = a.speed;
    a.next_x = trunc_to_i32(a.x + std::sin(h) * speed);
    a.next_y = trunc_to_i32(a.y - std::cos(h) * speed);
    const double line_length = a.speed / 2 + 60;
    a.view_dx = trunc_to_i32(std::sin(h) * line_length);
    a.view_dy = trunc_to_i32(-std::cos(h) * line_length);
}

void test_walls(Actor& a) {
    const Body body = body_at(a.next_x, a.next_y, a.size, a.diag);
    for (int32_t w = 0; w <= world.last_wall; ++w) {
        const Rect& wall = world.walls[w];
        if (body_meets_wall(body, wall)) {
            a.may_move = 0;
            a.blocked |= 1;
        }
        if (point_in_rect(wall, a.next_x, a.next_y)) a.may_move = 0;
    }
}

void test_actors(int32_t h, Actor& a) {
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == h) continue;
        const Actor& b = world.actors[d];
        if (squares_overlap(a.next_x, a.next_y, a.size, b.x, b.y, b.size)) {
            a.may_move = 0;
            a.blocked |= 2;
            return;
        }
    }
}

void commit_move(Actor& a) {
    if (!a.may_move) return;
    if (body_inside_arena(a.next_x, a.next_y, a.size)) {
        a.x = a.next_x;
        a.y = a.next_y;
        a.blocked = 0;
    } else {
        a.blocked = 4;
    }
}

void check_level_completion() {
    const Actor& player = world.actors[world.player_index];
    if (!point_in_rect(world.portal, player.x, player.y) || world.last_actor != 0 ||
        world.GameState != PLAYING) {
        return;
    }
    world.GameState = LEVEL_DONE;
    world.resume_state = LEVEL_DONE;
    world.move_keys = 0;
    std::snprintf(world.line_buffer, sizeof world.line_buffer, "debug, end level=%u, x=%d, y=%d",
                  static_cast<unsigned>(world.level), player.x, player.y);
    if (game_log != nullptr) game_log->Write(world.line_buffer);
}

// The heading line ends on the arena border at the most.
void cut_heading_line(Actor& a) {
    int32_t end_x = trunc_to_i32(static_cast<double>(a.x) + a.view_dx);
    int32_t end_y = trunc_to_i32(static_cast<double>(a.y) + a.view_dy);
    clip_segment(a.x, a.y, ARENA_RECT, end_x, end_y);
    a.view_dx = trunc_to_i32(static_cast<double>(end_x) - a.x);
    a.view_dy = trunc_to_i32(static_cast<double>(end_y) - a.y);
}

// Actors with a lower slot have already moved when a later one is tested
// against them.
void move_actors() {
    for (int32_t h = 0; h <= world.last_actor; ++h) {
        Actor& a = world.actors[h];
        a.may_move = 1;
        if (h == world.player_index) {
            propose_player_move(a);
        } else {
            propose_bot_move(a);
        }
        test_walls(a);
        test_actors(h, a);
        commit_move(a);
        check_level_completion();
        cut_heading_line(a);
    }
}

}  // namespace

void SimulationTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
    std::lock_guard<std::recursive_mutex> lock(world_mutex);
    // The state read here selects the work of the whole tick, even if the
    // tick itself changes it on the way.
    const int32_t state = world.GameState;
    if (state == MENU) {
        world.menu_step_pending = 1;
        world.menu_anim_counter += 1;
        if (world.menu_anim_counter > 50) world.menu_anim_counter = 0;
        return;
    }
    if (state != PLAYING) return;
    remove_destroyed_actors();
    RunShotPhase();
    RunAimingPhase();
    move_actors();
}
