#include "render/frame.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "render/pages.h"
#include "render/raster.h"
#include "render/text.h"
#include "shell/globals.h"
#include "sim/geometry.h"
#include "sim/world.h"

namespace {

constexpr uint16_t HIT_POINTS_COLOUR = 0xFFFF;

void draw_screen(uint8_t* frame) {
    switch (world.GameState) {
        case PLAYING: DrawPlayScreen(frame, FRAME_PITCH); break;
        case DESTROYED: DrawDestroyedPage(frame, FRAME_PITCH); break;
        case LEVEL_DONE: DrawLevelDonePage(frame, FRAME_PITCH); break;
        case HELP: DrawHelpPage(frame, FRAME_PITCH); break;
        case MENU: DrawMenuPage(frame, FRAME_PITCH); break;
        default: break;  // a load failure, or anything else: a black frame
    }
}

bool player_slot_valid() { return world.player_index >= 0 && world.player_index < ACTOR_TABLE_SIZE; }

// Hit points are the size above the least a living actor has.
void draw_hit_points(uint8_t* frame) {
    if (world.GameState != PLAYING || !player_slot_valid()) return;
    const Actor& player = world.actors[world.player_index];
    if (player.size < 7) return;
    std::snprintf(world.line_buffer, sizeof world.line_buffer, "hp=%u", player.size - 7);
    DrawText(1, 21, world.line_buffer, HIT_POINTS_COLOUR, frame, FRAME_PITCH);
}

// One degree per count; brought back into 0..359 by one turn at the most.
void turn_player(int32_t mouse_dx) {
    if (!player_slot_valid()) return;
    Actor& player = world.actors[world.player_index];
    int64_t heading = int64_t{player.heading} + mouse_dx;
    if (heading > 359) heading -= 360;
    if (heading < 0) heading += 360;
    player.heading = trunc_to_i32(static_cast<double>(heading));
}

}  // namespace

int32_t ComposeFrame(uint8_t* frame, int32_t mouse_dx) {
    if (quit_requested != 0) return 0;
    std::memset(frame, 0, FRAME_BYTES);
    const std::lock_guard<std::recursive_mutex> lock(world_mutex);
    draw_screen(frame);
    draw_hit_points(frame);
    turn_player(mouse_dx);
    return 1;
}
