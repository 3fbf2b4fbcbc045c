#include "bench_world.h"

#include <cmath>

#include "sim/geometry.h"
#include "sim/world.h"

void build_max_load_world() {
    world = WorldState{};
    world.GameState = PLAYING;
    world.player_index = BENCH_PLAYER_SLOT;
    world.last_actor = 100;
    world.last_wall = 100;
    world.portal = Rect{600, 200, 639, 280};

    // Actors on a 10 x 10 grid, each heading its own way at speed 5, all
    // firing. The player stands in the middle of the grid, inside the aiming
    // boxes of most bots; the others ask the plug-in.
    int slot = 0;
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) {
            Actor& a = world.actors[slot];
            a = Actor{};
            a.x = 40 + 60 * i;
            a.y = 30 + 45 * j;
            a.heading = (slot * 37) % 360;
            a.speed = 5;
            a.range = 150 + 10 * (slot % 8);
            a.fire_request = 1;
            set_actor_size(a, 10 + slot % 8);
            ++slot;
        }
    }
    Actor& last = world.actors[100];
    last = world.actors[99];
    last.x = 620;
    last.y = 460;
    set_actor_size(last, 8);

    // Small walls between the grid points, and one long wall.
    int w = 0;
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) {
            world.walls[w++] = Rect{70 + 60 * i, 50 + 45 * j, 76 + 60 * i, 56 + 45 * j};
        }
    }
    world.walls[100] = Rect{5, 470, 600, 472};
}

void give_every_actor_a_shot() {
    for (int32_t i = 0; i <= world.last_actor; ++i) {
        Actor& a = world.actors[i];
        const double h = a.heading * world.deg_to_rad;
        int32_t end_x = trunc_to_i32(a.x + std::sin(h) * 60);
        int32_t end_y = trunc_to_i32(a.y - std::cos(h) * 60);
        clip_segment(a.x, a.y, ARENA_RECT, end_x, end_y);
        a.view_dx = end_x - a.x;
        a.view_dy = end_y - a.y;
        a.shot_x = trunc_to_i32(a.x + std::sin(h) * a.range);
        a.shot_y = trunc_to_i32(a.y - std::cos(h) * a.range);
        clip_segment(a.x, a.y, ARENA_RECT, a.shot_x, a.shot_y);
        a.shot_visible = 1;
    }
    world.actors[world.player_index].heading = 30;
}
