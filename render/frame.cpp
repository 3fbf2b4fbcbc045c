/*
 * Builds each frame by clearing the whole buffer to zero, drawing the page that matches
 * world.GameState, then overlaying the player's hit points during play. The clear comes first so
 * pages that set only some pixels start on black, and the hit points come last so no page covers
 * them.
 */
#include "render/frame.h"

#include <cstdio>
#include <cstring>

#include "render/pages.h"
#include "render/raster.h"
#include "render/text.h"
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

// Hit points are the size above the least a living actor has.
void draw_hit_points(uint8_t* frame) {
    if (world.GameState != PLAYING || !player_slot_valid()) return;
    const Actor& player = world.actors[world.player_index];
    // Below the threshold the difference would be negative, so nothing is shown; a size 10 above
    // it prints "hp=10".
    if (player.size < DESTROYED_BELOW_SIZE) return;
    std::snprintf(world.line_buffer, sizeof world.line_buffer, "hp=%u", player.size - DESTROYED_BELOW_SIZE);
    DrawText(1, 21, world.line_buffer, HIT_POINTS_COLOUR, frame, FRAME_PITCH);
}

}  // namespace

void DrawFrame(uint8_t* frame) {
    std::memset(frame, 0, FRAME_BYTES);
    draw_screen(frame);
    draw_hit_points(frame);
}
