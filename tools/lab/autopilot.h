// The autopilot: the player's side of a lab battle. It sees the whole arena,
// as the player does on the screen, and acts only through the player's own
// inputs: the movement keys' bits, the mouse's horizontal motion and the
// fire button. It walks the places the player's body can stand towards the
// nearest bot, fires once a bot is in reach and in the clear, keeps out of
// the bots' aiming boxes where it can, and walks into the portal once no bot
// is left.
#pragma once

#include <cstdint>
#include <vector>

// What the player's devices give the game before one tick: the keys' bits
// for world.move_keys, the mouse's horizontal counts (one degree each) and
// whether the fire button is held.
struct PlayerInput {
    int32_t move_keys = 0;
    int32_t mouse_dx = 0;
    int32_t fire = 0;
};

// Distances over the grid from a goal's cells outwards (Dial's buckets),
// worked out only as far as they are asked for: a search runs on from
// where it stopped until the cell asked is settled.
struct GridSpread {
    static constexpr int32_t BUCKETS = 8;
    std::vector<int32_t> distance;
    std::vector<int32_t> buckets[BUCKETS];  // kept between searches, so as not to allocate
    int32_t current = 0;    // the bucket to empty next; every distance up to it is final
    int32_t empty_run = 0;  // buckets found empty in a row
    bool finished = true;
};

struct Autopilot {
    // Centres the player's body can stand on, on a grid of GRID pixels.
    static constexpr int32_t GRID = 4;
    static constexpr int32_t COLUMNS = 640 / GRID + 1;
    static constexpr int32_t ROWS = 480 / GRID + 1;
    uint32_t grid_size = 0;  // the player size the grid was made for
    std::vector<uint8_t> standable;
    std::vector<uint8_t> steps;  // per cell, a bit for each step to a standable neighbour
    GridSpread goal;         // to the current goal, 5 per straight step
    GridSpread portal;
    GridSpread from_player;  // from the player, to choose a bot
    // The bot gone after, by its last position, and where it stood when
    // the way to it was worked out.
    int32_t quarry_x = -1000;
    int32_t quarry_y = -1000;
    int32_t quarry_age = 0;
    int32_t goal_x = -1000;
    int32_t goal_y = -1000;
    int32_t goal_age = 0;
    bool portal_ready = false;
    std::vector<int32_t> queue;
    uint64_t random_state = 0;
    int32_t last_x = 0;
    int32_t last_y = 0;
    int32_t still_ticks = 0;
    int32_t wander_ticks = 0;
    int32_t wander_heading = 0;
    int32_t strafe = 4;  // the sideways key last used while firing
};

// Prepares for a round in the world as it stands; seed drives the few
// choices left to chance (a way out when stuck).
void autopilot_start(Autopilot& pilot, uint64_t seed);

// The inputs for the next tick, from the world as the player sees it.
PlayerInput autopilot_decide(Autopilot& pilot);

// Hands the inputs to the game the way its devices do: the keys' bits and
// the fire button into the world, the mouse motion as the frame
// composition turns the player by it.
void apply_player_input(const PlayerInput& input);
