// Every shipped level fought out without a screen: the player stands still
// where the level puts it while the bots, wandering by the real plug-in,
// find it and each other. After every tick the rules that must always hold
// are checked. When the player falls the level starts again, every other
// time with the player immune, so that the bots fight on for the full run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "sim/collision.h"
#include "sim/tick.h"
#include "support/shipped_data.h"
#include "support/world_fixture.h"

namespace {

constexpr int TICKS_PER_LEVEL = 3000;
// The sample plug-in keeps its state in the first ten bytes of an actor's
// memory; the last four carry the actor's name here, so that the checks
// follow each actor through the moves of the table.
constexpr size_t NAME_OFFSET = 96;

int32_t name_of(const Actor& a) {
    int32_t name = 0;
    std::memcpy(&name, a.bot_memory + NAME_OFFSET, sizeof name);
    return name;
}

struct Seen {
    int32_t name;
    uint32_t size;
    int32_t x, y;
    bool may_fire;
};

std::vector<Seen> live_actors() {
    std::vector<Seen> seen;
    for (int32_t i = 0; i <= world.last_actor; ++i) {
        const Actor& a = world.actors[i];
        seen.push_back({name_of(a), a.size, a.x, a.y, a.fire_request == 1 && a.fire_cooldown == 0});
    }
    return seen;
}

const Seen* find(const std::vector<Seen>& actors, int32_t name) {
    for (const Seen& s : actors) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Starts the level afresh; the player is named 0, the bots 1, 2, ...
void start_round(int level, int round) {
    reset_world();
    ASSERT_EQ(start_shipped_level(level), 0);
    world.cheat_mode = round % 2;
    for (int32_t i = 0, bot = 1; i <= world.last_actor; ++i) {
        const int32_t name = i == world.player_index ? 0 : bot++;
        std::memcpy(world.actors[i].bot_memory + NAME_OFFSET, &name, sizeof name);
    }
}

struct FightCounts {
    int rounds = 1;
    int bot_moves = 0;
    int hits_on_player = 0;
    int hits_on_bots = 0;
    int bots_destroyed = 0;
};

class ShippedFight : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { reset_world(); }
    InRunFolder run_folder_;
};

TEST_P(ShippedFight, RulesHoldWhileTheBotsFight) {
    const int level = GetParam();
    FightCounts counts;
    start_round(level, 0);
    for (int t = 0; t < TICKS_PER_LEVEL; ++t) {
        const std::vector<Seen> before = live_actors();
        int shooters = 0;
        for (const Seen& s : before) shooters += s.may_fire;

        SimulationTick(0, 0, 0, 0, 0);
        const std::string when = "round " + std::to_string(counts.rounds) + ", tick " + std::to_string(t);

        // Exactly the actors that were not below 7 are live, each once.
        std::vector<int32_t> expected;
        for (const Seen& s : before) {
            if (s.size >= 7) expected.push_back(s.name);
        }
        std::vector<int32_t> live;
        for (int32_t i = 0; i <= world.last_actor; ++i) live.push_back(name_of(world.actors[i]));
        std::sort(expected.begin(), expected.end());
        std::sort(live.begin(), live.end());
        ASSERT_EQ(live, expected) << when;
        counts.bots_destroyed += static_cast<int>(before.size() - live.size());

        const Seen* player_before = find(before, 0);
        ASSERT_NE(player_before, nullptr) << when;
        if (player_before->size >= 7) {
            ASSERT_GE(world.player_index, 0) << when;
            ASSERT_LE(world.player_index, world.last_actor) << when;
            ASSERT_EQ(name_of(world.actors[world.player_index]), 0) << when;
            ASSERT_EQ(world.actors[world.player_index].x, player_before->x) << when << ": the player stands still";
            ASSERT_EQ(world.actors[world.player_index].y, player_before->y) << when << ": the player stands still";
        } else {
            ASSERT_EQ(world.GameState, DESTROYED) << when;
            --counts.bots_destroyed;
        }

        int lost = 0;
        for (int32_t i = 0; i <= world.last_actor; ++i) {
            const Actor& a = world.actors[i];
            const Seen& was = *find(before, name_of(a));
            const std::string who = when + ", actor " + std::to_string(name_of(a)) + " at (" + std::to_string(a.x) +
                                    ", " + std::to_string(a.y) + ") size " + std::to_string(a.size);
            ASSERT_TRUE(body_inside_arena(a.x, a.y, a.size)) << who;
            const Body body = body_at(a.x, a.y, a.size, a.diag);
            for (int32_t w = 0; w <= world.last_wall; ++w) {
                ASSERT_FALSE(point_in_rect(world.walls[w], a.x, a.y) || body_meets_wall(body, world.walls[w]))
                    << who << " is on wall " << w;
            }
            for (int32_t d = 0; d < i; ++d) {
                const Actor& b = world.actors[d];
                ASSERT_FALSE(squares_overlap(a.x, a.y, a.size, b.x, b.y, b.size)) << who << " overlaps actor "
                                                                                   << name_of(b);
            }
            ASSERT_LE(a.size, was.size) << who;
            ASSERT_EQ(a.diag, static_cast<int32_t>(std::floor(std::sqrt(2.0) * a.size * 0.5))) << who;
            ASSERT_TRUE(a.heading >= 0 && a.heading <= 360) << who;
            lost += static_cast<int>(was.size - a.size);
            if (name_of(a) == 0) {
                counts.hits_on_player += static_cast<int>(was.size - a.size);
            } else {
                counts.hits_on_bots += static_cast<int>(was.size - a.size);
                counts.bot_moves += a.x != was.x || a.y != was.y;
            }
        }
        ASSERT_LE(lost, shooters) << when << ": a shot takes one point at most";

        if (world.GameState != PLAYING) {
            start_round(level, counts.rounds++);
        }
    }
    RecordProperty("rounds", counts.rounds);
    RecordProperty("hits_on_player", counts.hits_on_player);
    RecordProperty("hits_on_bots", counts.hits_on_bots);
    std::printf("level %d: %d rounds, %d bot moves, %d hits on the player, %d on bots, %d bots destroyed\n", level,
                counts.rounds, counts.bot_moves, counts.hits_on_player, counts.hits_on_bots, counts.bots_destroyed);
    // The bots really wandered (a bot that reaches the standing player may
    // then stay against it, aiming, for the rest of the run).
    if (world.last_actor > 0) {
        EXPECT_GT(counts.bot_moves, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedFight, ::testing::Range(0, SHIPPED_LAST_LEVEL + 1),
                         [](const ::testing::TestParamInfo<int>& level) { return "level" + std::to_string(level.param); });

}  // namespace
