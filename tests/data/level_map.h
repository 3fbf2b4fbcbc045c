// The places of a level where the player's body may stand, tested with the
// movement step's own rules, and whether a wall stands between two points.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sim/collision.h"
#include "sim/geometry.h"
#include "sim/world.h"

// Where a body of one size may stand: strictly inside the arena by its size
// (the move rule), its octagon meeting no wall side and its centre in no wall,
// the very tests of the movement step.
class FreePlaces {
public:
    explicit FreePlaces(uint32_t size) : size_(size), diag_(static_cast<int32_t>(std::floor(std::sqrt(2.0) * size * 0.5))) {}

    bool free(int32_t x, int32_t y) const {
        if (!body_inside_arena(x, y, size_)) return false;
        const Body body = body_at(x, y, size_, diag_);
        for (int32_t w = 0; w <= world.last_wall; ++w) {
            if (point_in_rect(world.walls[w], x, y) || body_meets_wall(body, world.walls[w])) return false;
        }
        return true;
    }

    // Every centre position reachable from (x, y) by steps of one pixel.
    std::vector<uint8_t> reachable_from(int32_t x, int32_t y) const {
        std::vector<uint8_t> seen(WIDTH * HEIGHT, 0);
        if (!free(x, y)) return seen;
        std::vector<int32_t> queue = {y * WIDTH + x};
        seen[static_cast<size_t>(queue[0])] = 1;
        for (size_t next = 0; next < queue.size(); ++next) {
            const int32_t px = queue[next] % WIDTH;
            const int32_t py = queue[next] / WIDTH;
            const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int32_t nx = px + s[0];
                const int32_t ny = py + s[1];
                if (nx < 0 || nx >= WIDTH || ny < 0 || ny >= HEIGHT) continue;
                const size_t at = static_cast<size_t>(ny * WIDTH + nx);
                if (seen[at] != 0 || !free(nx, ny)) continue;
                seen[at] = 1;
                queue.push_back(ny * WIDTH + nx);
            }
        }
        return seen;
    }

    static constexpr int32_t WIDTH = 640;
    static constexpr int32_t HEIGHT = 480;

private:
    uint32_t size_;
    int32_t diag_;
};

inline bool in_box_of(const Actor& bot, const Actor& player, uint32_t player_size) {
    const int64_t reach = player_size / 2 + static_cast<int64_t>(bot.range);
    return std::abs(int64_t{bot.x} - player.x) < reach && std::abs(int64_t{bot.y} - player.y) < reach;
}

