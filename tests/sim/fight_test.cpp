// A whole fight without a screen: the player and eight bots among walls, run
// for thousands of ticks with the real plug-in deciding the bots' wandering.
// After every tick the rules that must always hold are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/geometry.h"
#include "sim/tick.h"
#include "sim/world.h"

namespace {

// The tick never changes an actor's range, so each actor's range is its name.
constexpr int32_t PLAYER_RANGE = 400;
constexpr int32_t BOT_COUNT = 8;
constexpr int TICKS = 6000;
constexpr int ROUND_TICKS = 600;  // a round that has not ended by then starts afresh

const Rect WALLS[] = {
    {100, 100, 110, 380}, {530, 100, 540, 380}, {200, 60, 440, 62},
    {200, 418, 440, 420}, {300, 200, 340, 280}, {20, 240, 60, 241},
};
const Point SPOTS[BOT_COUNT + 1] = {
    {320, 150}, {50, 50}, {590, 50}, {50, 430}, {590, 430},
    {160, 240}, {480, 240}, {320, 340}, {400, 360},
};

// Round r puts the player in slot r % 9; odd rounds play in cheat mode so
// that the player survives long fights as well as dying in short ones.
void build_level(int round) {
    world = WorldState{};
    world.GameState = PLAYING;
    world.cheat_mode = round % 2;
    world.last_actor = BOT_COUNT;
    world.player_index = round % (BOT_COUNT + 1);
    world.last_wall = static_cast<int32_t>(std::size(WALLS)) - 1;
    std::copy(std::begin(WALLS), std::end(WALLS), world.walls);
    world.portal = Rect{600, 200, 630, 260};
    for (int32_t i = 0, bot = 0; i <= BOT_COUNT; ++i) {
        Actor& a = world.actors[i];
        a = Actor{};
        const bool player = i == world.player_index;
        const Point spot = SPOTS[player ? 0 : 1 + bot];
        a.x = spot.x;
        a.y = spot.y;
        a.heading = (round * 50 + i * 40) % 360;
        a.range = player ? PLAYER_RANGE : 140 + 10 * bot;
        set_actor_size(a, player ? 25 : 10 + bot);
        if (!player) ++bot;
    }
}

// The player fires all the time and walks a changing way. It spins, but in
// cheat mode it hunts the nearest bot, so that rounds end with every bot gone.
void steer_player(int tick) {
    static const int32_t KEYS[] = {1, 5, 9, 0, 2, 4, 8, 6, 10, 13};
    Actor& p = world.actors[world.player_index];
    p.heading = (p.heading + 9) % 360;
    int64_t nearest = -1;
    for (int32_t i = 0; i <= world.last_actor && world.cheat_mode; ++i) {
        const Actor& bot = world.actors[i];
        if (i == world.player_index) continue;
        const int64_t d = std::abs(bot.x - p.x) + std::abs(bot.y - p.y);
        if (nearest >= 0 && d >= nearest) continue;
        nearest = d;
        p.heading = heading_towards(p.x, p.y, bot.x, bot.y);
    }
    p.fire_request = 1;
    world.move_keys = KEYS[(tick / 40) % std::size(KEYS)];
}

struct Seen {
    int32_t range;
    uint32_t size;
    int32_t x, y;
};

std::vector<Seen> live_actors() {
    std::vector<Seen> seen;
    for (int32_t i = 0; i <= world.last_actor; ++i) {
        const Actor& a = world.actors[i];
        seen.push_back({a.range, a.size, a.x, a.y});
    }
    return seen;
}

const Seen* find(const std::vector<Seen>& actors, int32_t range) {
    for (const Seen& s : actors) {
        if (s.range == range) return &s;
    }
    return nullptr;
}

bool inside(const Rect& r, int32_t x, int32_t y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

TEST(Fight, RulesHoldAfterEveryTick) {
    int round = 0;
    int hits = 0;
    int destroyed = 0;
    int moves = 0;
    int wall_blocks = 0;
    int round_start = 0;
    build_level(round);
    for (int t = 0; t < TICKS; ++t) {
        steer_player(t);
        const std::vector<Seen> before = live_actors();
        int shooters = 0;
        for (int32_t i = 0; i <= world.last_actor; ++i) {
            shooters += world.actors[i].fire_request == 1 && world.actors[i].fire_cooldown == 0;
        }

        SimulationTick(0, 0, 0, 0, 0);
        const std::string when = "round " + std::to_string(round) + ", tick " + std::to_string(t);

        // Exactly the actors that were not below 7 are live, once each.
        std::vector<int32_t> expected;
        for (const Seen& s : before) {
            if (s.size >= 7) expected.push_back(s.range);
        }
        std::vector<int32_t> live;
        for (int32_t i = 0; i <= world.last_actor; ++i) live.push_back(world.actors[i].range);
        std::sort(expected.begin(), expected.end());
        std::sort(live.begin(), live.end());
        ASSERT_EQ(live, expected) << when;
        destroyed += static_cast<int>(before.size() - live.size());

        const Seen* player_before = find(before, PLAYER_RANGE);
        ASSERT_NE(player_before, nullptr) << when;
        const bool player_lives = player_before->size >= 7;
        if (player_lives) {
            ASSERT_GE(world.player_index, 0) << when;
            ASSERT_LE(world.player_index, world.last_actor) << when;
            ASSERT_EQ(world.actors[world.player_index].range, PLAYER_RANGE) << when;
        } else {
            ASSERT_EQ(world.GameState, DESTROYED) << when;
        }

        int lost = 0;
        for (int32_t i = 0; i <= world.last_actor; ++i) {
            const Actor& a = world.actors[i];
            const Seen* found = find(before, a.range);
            ASSERT_NE(found, nullptr) << when;
            const Seen& was = *found;
            const auto s = static_cast<int32_t>(a.size);
            ASSERT_LT(s, 639 - s) << when;
            ASSERT_TRUE(s < a.x && a.x < 639 - s && s < a.y && a.y < 479 - s)
                << when << ": (" << a.x << ", " << a.y << ") size " << s;
            for (const Rect& w : WALLS) ASSERT_FALSE(inside(w, a.x, a.y)) << when;
            ASSERT_LE(a.size, was.size) << when;
            ASSERT_EQ(a.diag, static_cast<int32_t>(std::floor(std::sqrt(2.0) * s * 0.5))) << when;
            ASSERT_TRUE(a.heading >= 0 && a.heading <= 360) << when;
            lost += static_cast<int>(was.size - a.size);
            moves += a.x != was.x || a.y != was.y;
            wall_blocks += (a.blocked & 1) != 0;
        }
        ASSERT_LE(lost, shooters) << when << ": a shot takes one point at most";
        hits += lost;

        if (world.GameState != PLAYING || world.last_actor == 0 || t - round_start >= ROUND_TICKS) {
            build_level(++round);
            round_start = t + 1;
        }
    }
    // The fight really happened.
    EXPECT_GT(hits, 200);
    EXPECT_GT(destroyed, 20);
    EXPECT_GT(moves, 5000);
    EXPECT_GT(wall_blocks, 100);
    EXPECT_GT(round, 5);
}

}  // namespace
