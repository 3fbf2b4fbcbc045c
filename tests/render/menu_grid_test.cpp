// The menu's field of dots against a plain, column-by-column reading of its
// rules: the step may be computed in any order that gives the same cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "flow/menu_field.h"
#include "render/pages.h"
#include "support/world_fixture.h"

namespace {

struct Field {
    std::vector<uint8_t> g = std::vector<uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
    uint8_t& at(int x, int y) { return g[y * SCREEN_WIDTH + x]; }
};

// Every pass runs its columns left to right and each column from row 405
// up to row 2, seeing its own changes.
void plain_step(Field& f, int32_t anim_counter) {
    for (int i = 0; i < 16; ++i) {
        const int x = std::rand() % 639;
        const int y = std::rand() % 479;
        f.at(x, y) = 1;
    }
    for (int x = 1; x <= 637; ++x)
        for (int y = 405; y >= 2; --y)
            if (f.at(x, y) && f.at(x + 1, y) && f.at(x - 1, y) && f.at(x, y + 1) && f.at(x, y - 1)) f.at(x, y) = 2;
    for (int x = 1; x <= 639; ++x) f.at(x, 405) = 0;
    for (int x = 1; x <= 639; ++x)
        for (int y = 405; y >= 2; --y)
            if (f.at(x, y) == 1 && f.at(x, y + 1) == 2) f.at(x, y) = 2;
    if (anim_counter == 0) {
        for (int x = 6; x <= 630; ++x) {
            for (int y = 405; y >= 2; --y) {
                for (int side : {1, -1}) {
                    if (f.at(x, y) && f.at(x, y + 1) && f.at(x, y + 2) && f.at(x, y + 3) && f.at(x, y + 4) &&
                        f.at(x + 4, y + 4) == 0 && f.at(x - 4, y + 4) == 0 && f.at(x + side, y + 2) == 0) {
                        f.at(x + side, y + 2) = f.at(x, y);
                        f.at(x, y) = 0;
                    }
                }
            }
        }
    }
    for (int x = 1; x <= 637; ++x) {
        for (int y = 405; y >= 2; --y) {
            if (f.at(x, y) == 2) {
                f.at(x, y) = f.at(x, y + 1);
                f.at(x, y + 1) = 2;
            }
        }
    }
}

class MenuGridTest : public ::testing::Test {
protected:
    void SetUp() override { reset_world(); }
    void TearDown() override { reset_world(); }

    // Runs steps on the world's field and on a copy, with the same random
    // numbers, and compares every cell after every step.
    void expect_same_steps(int steps, int32_t first_counter) {
        Field plain;
        std::memcpy(plain.g.data(), world.menu_grid, plain.g.size());
        int32_t counter = first_counter;
        for (int s = 0; s < steps; ++s) {
            world.menu_anim_counter = counter;
            std::srand(1000 + s);
            StepMenuGrid();
            std::srand(1000 + s);
            plain_step(plain, counter);
            for (size_t i = 0; i < plain.g.size(); ++i) {
                ASSERT_EQ(world.menu_grid[i], plain.g[i])
                    << "step " << s << " (counter " << counter << "), column " << i % SCREEN_WIDTH << ", row "
                    << i / SCREEN_WIDTH;
            }
            counter = (counter + 1) % 51;
        }
    }
    static uint32_t next(uint32_t& state) { return (state = state * 1664525u + 1013904223u) >> 8; }
};

TEST_F(MenuGridTest, TheStartingFieldEvolvesAsTheRulesSay) {
    std::srand(99);
    for (int i = 0; i < 50001; ++i) {
        const int x = std::rand() % 639;
        const int y = std::rand() % 479;
        world.menu_grid[y * SCREEN_WIDTH + x] = 1;
    }
    expect_same_steps(60, 45);  // passes one slide step
}

TEST_F(MenuGridTest, DenseFieldsWithFallingDotsAndTallColumns) {
    for (uint32_t density : {30u, 60u, 90u}) {
        uint32_t state = density;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const uint32_t r = next(state) % 100;
                world.menu_grid[y * SCREEN_WIDTH + x] = r < density ? (r % 7 == 0 ? 2 : 1) : 0;
            }
        }
        // Some columns of dots standing on empty ground.
        for (int c = 0; c < 40; ++c) {
            const int x = 6 + static_cast<int>(next(state) % 625);
            const int top = 2 + static_cast<int>(next(state) % 395);
            for (int y = top; y < top + 6; ++y) world.menu_grid[y * SCREEN_WIDTH + x] = 1;
            for (int y = top + 4; y < top + 6; ++y) {
                world.menu_grid[y * SCREEN_WIDTH + x - 4] = 0;
                world.menu_grid[y * SCREEN_WIDTH + x + 4] = 0;
            }
        }
        SCOPED_TRACE(density);
        expect_same_steps(3, 50);  // the second step slides
    }
}

}  // namespace
