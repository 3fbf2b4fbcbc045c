// The play screen: everything drawn as lines in the player's view; later
// lines overwrite earlier ones.
#include <algorithm>
#include <cstdio>

#include "render/language.h"
#include "render/frame.h"
#include "render/raster.h"
#include "render/text.h"
#include "render/view.h"
#include "sim/world.h"

namespace {

constexpr uint16_t BOUNDARY = 0x938A;
constexpr uint16_t WALL = 0x03E0;
constexpr uint16_t PLAYER_BODY = 0x07FF;
constexpr uint16_t BOT_BODY = 0x8410;
constexpr uint16_t HEADING_LINE = 0xF800;
constexpr uint16_t SHOT = 0xFFFF;
constexpr uint16_t PORTAL = 0x03FF;
constexpr uint16_t LEVEL_CLEARED_COLOUR = 0x03FF;

struct View {
    int32_t heading;
    uint8_t* frame;
    int32_t pitch;

    void segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) const {
        DrawViewSegment(x1, y1, x2, y2, heading, SCREEN_RECT, colour, frame, pitch);
    }
    // A segment whose ends are already mapped.
    void mapped(Point a, Point b, uint16_t colour) const {
        DrawClippedLine(a.x, a.y, b.x, b.y, SCREEN_RECT, colour, frame, pitch);
    }
};

void draw_boundary(const View& view) {
    const Rect& r = ARENA_RECT;
    view.segment(r.left, r.top, r.right, r.top, BOUNDARY);
    view.segment(r.left, r.bottom, r.right, r.bottom, BOUNDARY);
    view.segment(r.left, r.top, r.left, r.bottom, BOUNDARY);
    view.segment(r.right, r.top, r.right, r.bottom, BOUNDARY);
}

void draw_wall(const View& view, const Rect& wall) {
    const Point p1 = ViewPoint(wall.left, wall.top, view.heading);
    const Point p2 = ViewPoint(wall.right, wall.top, view.heading);
    const Point p3 = ViewPoint(wall.right, wall.bottom, view.heading);
    const Point p4 = ViewPoint(wall.left, wall.bottom, view.heading);
    view.mapped(p1, p2, WALL);
    view.mapped(p2, p3, WALL);
    view.mapped(p3, p4, WALL);
    view.mapped(p4, p1, WALL);
}

// The body's octagon, clockwise from the top corner, then the heading line
// and the shot, all from the actor's centre. Every corner is mapped once and
// shared by the two edges that meet there: the view of a point depends only
// on the point, so the lines are the same as mapping each edge on its own.
void draw_actor(const View& view, const Actor& a, uint16_t body) {
    Point corners[8];
    actor_octagon(a.x, a.y, a.size, a.diag, corners);
    Point mapped[8];
    for (int i = 0; i < 8; ++i) mapped[i] = ViewPoint(corners[i].x, corners[i].y, view.heading);
    for (int i = 0; i < 8; ++i) view.mapped(mapped[i], mapped[(i + 1) % 8], body);

    const Point centre = ViewPoint(a.x, a.y, view.heading);
    const int32_t line_x = trunc_to_i32(static_cast<double>(a.x) + a.view_dx);
    const int32_t line_y = trunc_to_i32(static_cast<double>(a.y) + a.view_dy);
    view.mapped(centre, ViewPoint(line_x, line_y, view.heading), HEADING_LINE);
    if (a.shot_visible != 0) view.mapped(centre, ViewPoint(a.shot_x, a.shot_y, view.heading), SHOT);
}

bool level_cleared() { return world.last_actor == 0 && world.GameState == PLAYING; }

}  // namespace

void DrawPlayScreen(uint8_t* frame, int32_t pitch) {
    if (!player_slot_valid()) return;
    const View view{world.actors[world.player_index].heading, frame, pitch};

    draw_boundary(view);
    for (int32_t w = 0; w <= std::min(world.last_wall, WALL_TABLE_SIZE - 1); ++w) {
        draw_wall(view, world.walls[w]);
    }
    for (int32_t i = 0; i <= std::min(world.last_actor, ACTOR_TABLE_SIZE - 1); ++i) {
        draw_actor(view, world.actors[i], i == world.player_index ? PLAYER_BODY : BOT_BODY);
    }
    if (level_cleared()) {
        const Rect& p = world.portal;
        view.segment(p.left, p.top, p.right, p.top, PORTAL);
        view.segment(p.left, p.bottom, p.right, p.bottom, PORTAL);
        view.segment(p.left, p.bottom, p.left, p.top, PORTAL);
        view.segment(p.right, p.bottom, p.right, p.top, PORTAL);
    }
    if (level_cleared()) {
        std::snprintf(world.line_buffer, sizeof world.line_buffer, "%s", game_texts().level_cleared);
        DrawText(100, 61, world.line_buffer, LEVEL_CLEARED_COLOUR, frame, pitch);
    }
}
