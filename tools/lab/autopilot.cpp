#include "tools/lab/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "flow/message_handlers.h"
#include "sim/aiming.h"
#include "sim/collision.h"
#include "sim/geometry.h"
#include "sim/tick.h"
#include "sim/world.h"

namespace {

constexpr int32_t UNREACHED = std::numeric_limits<int32_t>::max() / 2;
constexpr int32_t STRAIGHT_COST = 5;
constexpr int32_t DIAGONAL_COST = 7;
// Pixels kept off the very end of the player's shot.
constexpr int32_t REACH_MARGIN = 3;
// Ticks without moving before the pilot tries a random way out.
constexpr int32_t STUCK_TICKS = 6;
constexpr int32_t WANDER_TICKS = 4;
// Pixels outside a bot's aiming box kept by a firing place.
constexpr int32_t BOX_MARGIN = 6;
constexpr int32_t LINED_UP_COST = 1000;
constexpr uint32_t GRID_SHRINK_SLACK = 4;
// How far the bot gone after may move before the way to it is worked out
// anew, and how many ticks the way and the choice of bot last at the most.
constexpr int32_t GOAL_SLACK = 12;
constexpr int32_t GOAL_LIFETIME = 10;
constexpr int32_t QUARRY_LIFETIME = 60;
// Around a bot, where the player may come nearest to it.
constexpr int32_t ROOM_AROUND_BOT = 40;

// The combinations of movement keys the pilot tries, fastest first; the
// tick's own table says what each does.
struct KeyStep {
    int32_t keys;
    KeyMove move;
};
const KeyStep KEY_STEPS[] = {
    {MOVE_FORWARD, key_move(MOVE_FORWARD)},
    {MOVE_FORWARD | MOVE_LEFT, key_move(MOVE_FORWARD | MOVE_LEFT)},
    {MOVE_FORWARD | MOVE_RIGHT, key_move(MOVE_FORWARD | MOVE_RIGHT)},
    {MOVE_LEFT, key_move(MOVE_LEFT)},
    {MOVE_RIGHT, key_move(MOVE_RIGHT)},
    {MOVE_BACK | MOVE_LEFT, key_move(MOVE_BACK | MOVE_LEFT)},
    {MOVE_BACK | MOVE_RIGHT, key_move(MOVE_BACK | MOVE_RIGHT)},
    {MOVE_BACK, key_move(MOVE_BACK)},
};

uint64_t next_random(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Actor& player() { return world.actors[world.player_index]; }

int32_t cell_of(int32_t column, int32_t row) { return row * Autopilot::COLUMNS + column; }

// The tick's own tests of a body against the border and the walls.
bool body_fits_walls(int32_t x, int32_t y, uint32_t size, int32_t diag) {
    if (!body_inside_arena(x, y, size)) return false;
    const Body body = body_at(x, y, size, diag);
    for (int32_t w = 0; w <= world.last_wall; ++w) {
        if (point_in_rect(world.walls[w], x, y) || body_meets_wall(body, world.walls[w])) return false;
    }
    return true;
}

bool player_may_stand(int32_t x, int32_t y) {
    const Actor& p = player();
    if (!body_fits_walls(x, y, p.size, p.diag)) return false;
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == world.player_index) continue;
        const Actor& b = world.actors[d];
        if (squares_overlap(x, y, p.size, b.x, b.y, b.size)) return false;
    }
    return true;
}

// Where a tick with these keys and this heading takes the player.
void landing(const Actor& p, const KeyStep& step, int32_t heading, int32_t& x, int32_t& y) {
    const Point at = key_move_landing(p.x, p.y, heading, step.move);
    x = at.x;
    y = at.y;
}

// No wall near the line either: the line and its two neighbours two pixels
// to each side are clear, so that a shot along a whole-degree heading does
// not graze a wall's corner.
bool clear_shot_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    constexpr double SIDE = 2.0;
    const double length = std::hypot(static_cast<double>(x1 - x0), static_cast<double>(y1 - y0));
    if (length < 1) return line_clear_of_walls(x0, y0, x1, y1);
    const int32_t ox = static_cast<int32_t>(std::lround(-(y1 - y0) / length * SIDE));
    const int32_t oy = static_cast<int32_t>(std::lround((x1 - x0) / length * SIDE));
    return line_clear_of_walls(x0, y0, x1, y1) && line_clear_of_walls(x0 + ox, y0 + oy, x1 + ox, y1 + oy) &&
           line_clear_of_walls(x0 - ox, y0 - oy, x1 - ox, y1 - oy);
}

// A bot the player's shot reaches from (x, y), with no wall in between.
bool can_hit_from(const Actor& p, const Actor& bot, int32_t x, int32_t y) {
    const double distance = std::hypot(static_cast<double>(bot.x - x), static_cast<double>(bot.y - y));
    if (distance + REACH_MARGIN > p.range + bot.size * 0.5) return false;
    return clear_shot_line(x, y, bot.x, bot.y);
}


// The eight steps between grid points: straight ones first, then diagonals.
constexpr int32_t STEP_DX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int32_t STEP_DY[8] = {0, 0, 1, -1, 1, -1, 1, -1};
constexpr int32_t STEP_COST[8] = {STRAIGHT_COST, STRAIGHT_COST, STRAIGHT_COST, STRAIGHT_COST,
                                  DIAGONAL_COST, DIAGONAL_COST, DIAGONAL_COST, DIAGONAL_COST};

// Which steps lead from each cell to a standable one, a bit per step. A
// diagonal step needs both straight neighbours, so that paths keep off wall
// corners.
void make_steps(Autopilot& pilot) {
    pilot.steps.assign(pilot.standable.size(), 0);
    for (int32_t row = 0; row < Autopilot::ROWS; ++row) {
        for (int32_t column = 0; column < Autopilot::COLUMNS; ++column) {
            uint8_t bits = 0;
            for (int32_t k = 0; k < 8; ++k) {
                const int32_t nc = column + STEP_DX[k];
                const int32_t nr = row + STEP_DY[k];
                if (nc < 0 || nr < 0 || nc >= Autopilot::COLUMNS || nr >= Autopilot::ROWS) continue;
                if (pilot.standable[static_cast<size_t>(cell_of(nc, nr))] == 0) continue;
                if (STEP_DX[k] != 0 && STEP_DY[k] != 0 &&
                    (pilot.standable[static_cast<size_t>(cell_of(nc, row))] == 0 ||
                     pilot.standable[static_cast<size_t>(cell_of(column, nr))] == 0)) {
                    continue;
                }
                bits = static_cast<uint8_t>(bits | (1u << k));
            }
            pilot.steps[static_cast<size_t>(cell_of(column, row))] = bits;
        }
    }
}

// A search from the cells set to 0 in spread.distance (the rest
// UNREACHED): 5 a straight step, 7 a diagonal one. Nothing is worked out
// until it is asked for (settled).
void spread_start(GridSpread& spread) {
    for (std::vector<int32_t>& bucket : spread.buckets) bucket.clear();
    for (size_t c = 0; c < spread.distance.size(); ++c) {
        if (spread.distance[c] == 0) spread.buckets[0].push_back(static_cast<int32_t>(c));
    }
    spread.current = 0;
    spread.empty_run = 0;
    spread.finished = false;
}

// Empties the next bucket of the search. A step never lands in the bucket
// being emptied, since neither cost is a multiple of their number.
void spread_on(const Autopilot& pilot, GridSpread& spread) {
    constexpr int32_t BUCKETS = GridSpread::BUCKETS;
    static_assert(STRAIGHT_COST % BUCKETS != 0 && DIAGONAL_COST % BUCKETS != 0 && DIAGONAL_COST < BUCKETS);
    constexpr int32_t STEP_OFFSET[8] = {
        STEP_DY[0] * Autopilot::COLUMNS + STEP_DX[0], STEP_DY[1] * Autopilot::COLUMNS + STEP_DX[1],
        STEP_DY[2] * Autopilot::COLUMNS + STEP_DX[2], STEP_DY[3] * Autopilot::COLUMNS + STEP_DX[3],
        STEP_DY[4] * Autopilot::COLUMNS + STEP_DX[4], STEP_DY[5] * Autopilot::COLUMNS + STEP_DX[5],
        STEP_DY[6] * Autopilot::COLUMNS + STEP_DX[6], STEP_DY[7] * Autopilot::COLUMNS + STEP_DX[7]};
    const int32_t current = spread.current;
    std::vector<int32_t>& bucket = spread.buckets[static_cast<size_t>(current % BUCKETS)];
    spread.current += 1;
    if (bucket.empty()) {
        spread.empty_run += 1;
        spread.finished = spread.empty_run >= BUCKETS;
        return;
    }
    spread.empty_run = 0;
    int32_t* const dist = spread.distance.data();
    const uint8_t* const steps = pilot.steps.data();
    for (const int32_t c : bucket) {
        if (dist[c] != current) continue;
        for (uint32_t bits = steps[c]; bits != 0; bits &= bits - 1) {
            const int k = __builtin_ctz(bits);
            const int32_t n = c + STEP_OFFSET[k];
            const int32_t d = current + STEP_COST[k];
            if (d >= dist[n]) continue;
            dist[n] = d;
            spread.buckets[static_cast<size_t>(d % BUCKETS)].push_back(n);
        }
    }
    bucket.clear();
}

// The cell's distance, the search run on as far as it takes to know it.
// A cell the player cannot stand on is never reached.
int32_t settled(const Autopilot& pilot, GridSpread& spread, int32_t cell) {
    if (spread.finished) return spread.distance[static_cast<size_t>(cell)];
    if (pilot.standable[static_cast<size_t>(cell)] == 0) return UNREACHED;
    while (!spread.finished && spread.distance[static_cast<size_t>(cell)] > spread.current) spread_on(pilot, spread);
    return spread.distance[static_cast<size_t>(cell)];
}

void spread_to_the_end(const Autopilot& pilot, GridSpread& spread) {
    while (!spread.finished) spread_on(pilot, spread);
}

void make_grid(Autopilot& pilot) {
    // A search begun on the old grid ends on it, as if it had been worked
    // out whole when it began.
    for (GridSpread* spread : {&pilot.goal, &pilot.portal, &pilot.from_player}) spread_to_the_end(pilot, *spread);
    const Actor& p = player();
    pilot.grid_size = p.size;
    pilot.standable.assign(Autopilot::COLUMNS * Autopilot::ROWS, 0);
    for (int32_t row = 0; row < Autopilot::ROWS; ++row) {
        for (int32_t column = 0; column < Autopilot::COLUMNS; ++column) {
            pilot.standable[cell_of(column, row)] =
                body_fits_walls(column * Autopilot::GRID, row * Autopilot::GRID, p.size, p.diag) ? 1 : 0;
        }
    }
    make_steps(pilot);
    pilot.portal_ready = false;
}

// Seeds the standable cells nearest to a point from which a shot could reach
// it (no wall in between), searching outwards ring by ring; failing that,
// the nearest standable cells at all.
void seed_near(Autopilot& pilot, std::vector<int32_t>& distance, int32_t x, int32_t y) {
    constexpr int32_t CLEAR_RINGS = 24;
    constexpr int32_t ANY_RINGS = 12;
    const int32_t column = (x + Autopilot::GRID / 2) / Autopilot::GRID;
    const int32_t row = (y + Autopilot::GRID / 2) / Autopilot::GRID;
    for (const bool need_clear : {true, false}) {
        for (int32_t radius = 0; radius < (need_clear ? CLEAR_RINGS : ANY_RINGS); ++radius) {
            bool found = false;
            for (int32_t dy = -radius; dy <= radius; ++dy) {
                for (int32_t dx = -radius; dx <= radius; ++dx) {
                    if (std::abs(dx) != radius && std::abs(dy) != radius) continue;
                    const int32_t c = column + dx;
                    const int32_t r = row + dy;
                    if (c < 0 || r < 0 || c >= Autopilot::COLUMNS || r >= Autopilot::ROWS) continue;
                    const int32_t n = cell_of(c, r);
                    if (pilot.standable[static_cast<size_t>(n)] == 0) continue;
                    if (need_clear && !clear_shot_line(c * Autopilot::GRID, r * Autopilot::GRID, x, y)) continue;
                    distance[static_cast<size_t>(n)] = 0;
                    found = true;
                }
            }
            if (found) return;
        }
    }
}

// The goal's distance at a position between grid points: the best of the
// four surrounding standable points plus the way to it.
int32_t distance_at(const Autopilot& pilot, GridSpread& spread, int32_t x, int32_t y) {
    const int32_t c0 = x / Autopilot::GRID;
    const int32_t r0 = y / Autopilot::GRID;
    int32_t best = UNREACHED;
    for (int32_t r = r0; r <= r0 + 1; ++r) {
        for (int32_t c = c0; c <= c0 + 1; ++c) {
            if (c < 0 || r < 0 || c >= Autopilot::COLUMNS || r >= Autopilot::ROWS) continue;
            const int32_t d = settled(pilot, spread, cell_of(c, r));
            if (d >= UNREACHED) continue;
            const int32_t off = std::abs(c * Autopilot::GRID - x) + std::abs(r * Autopilot::GRID - y);
            best = std::min(best, d + off * STRAIGHT_COST / Autopilot::GRID);
        }
    }
    return best;
}

int32_t turn_towards(int32_t from, int32_t to) {
    return static_cast<int32_t>(within_half_turn(int64_t{to} - from));
}

// The bots that have the player in their box in this tick: the heading
// each turns to and where it stands after its move (or where it stands,
// when something holds it back). Worked out once a tick.
struct Threat {
    int32_t heading;
    int32_t moved_x, moved_y;
    int32_t x, y;
};
Threat threats[ACTOR_TABLE_SIZE];
int32_t threat_count = 0;

void find_threats() {
    const Actor& p = player();
    threat_count = 0;
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == world.player_index) continue;
        const Actor& bot = world.actors[d];
        if (bot.size < DESTROYED_BELOW_SIZE || !in_aiming_box(bot, p.x, p.y, p.size)) continue;
        Threat& t = threats[threat_count++];
        // The bot turns in this tick, keeps its speed, and fires in the next
        // one when the player, after the moves, lies exactly on its new heading.
        t.heading = aim_turn(bot, p.x, p.y).heading;
        const double h = t.heading * world.deg_to_rad;
        t.moved_x = trunc_to_i32(bot.x + std::sin(h) * bot.speed);
        t.moved_y = trunc_to_i32(bot.y - std::cos(h) * bot.speed);
        t.x = bot.x;
        t.y = bot.y;
    }
}

// Bots that would have the player lined up after this tick's moves, were
// the player to land at (x, y); a wall between them spoils the shot.
int32_t bots_lined_up(int32_t x, int32_t y) {
    int32_t count = 0;
    for (int32_t i = 0; i < threat_count; ++i) {
        const Threat& t = threats[i];
        for (const auto& at : {std::pair{t.moved_x, t.moved_y}, std::pair{t.x, t.y}}) {
            if (heading_towards(at.first, at.second, x, y) != t.heading % 360) continue;
            if (!line_clear_of_walls(at.first, at.second, x, y)) continue;
            ++count;
            break;
        }
    }
    return count;
}

// Counts of the bots whose aiming box holds the position.
int32_t boxes_over(int32_t x, int32_t y) {
    int32_t count = 0;
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == world.player_index) continue;
        if (in_aiming_box(world.actors[d], x, y, player().size)) ++count;
    }
    return count;
}

// Firing at a bot: the mouse lines the player up exactly and the fire
// button is held. The keys meanwhile keep the player off every bot's
// line of fire, out of the bots' boxes where they can, and the target in
// reach.
PlayerInput fire_at(Autopilot& pilot, const Actor& target) {
    const Actor& p = player();
    PlayerInput input;
    const int32_t aim = heading_towards(p.x, p.y, target.x, target.y);
    input.mouse_dx = turn_towards(p.heading, aim);
    input.fire = 1;
    if (boxes_over(p.x, p.y) == 0) return input;
    int32_t best_score = bots_lined_up(p.x, p.y) * 1000 + boxes_over(p.x, p.y) * 10;
    for (const KeyStep& step : KEY_STEPS) {
        int32_t x = 0;
        int32_t y = 0;
        landing(p, step, aim, x, y);
        if (!player_may_stand(x, y)) continue;
        int32_t score = bots_lined_up(x, y) * 1000 + boxes_over(x, y) * 10;
        if (!can_hit_from(p, target, x, y)) score += 100;
        if (step.keys == pilot.strafe) score -= 1;
        if (score < best_score) {
            best_score = score;
            input.move_keys = step.keys;
        }
    }
    if (input.move_keys != 0) pilot.strafe = input.move_keys;
    return input;
}

// Walking down the goal's distances: the forward step in the direction
// that lands lowest, other keys when forward gets nowhere. The landings are
// tried best first, so that the costlier tests (may the player stand there,
// has a bot lined it up) run for the few that may win.
PlayerInput walk(const Autopilot& pilot, GridSpread& distance) {
    struct Landing {
        int32_t distance;
        int32_t turn;
        int32_t x, y;
    };
    const Actor& p = player();
    PlayerInput input;
    if (point_in_rect(world.portal, p.x, p.y) && world.last_actor == 0) return input;
    int32_t best = distance_at(pilot, distance, p.x, p.y);
    if (best < UNREACHED) best += bots_lined_up(p.x, p.y) * LINED_UP_COST;
    Landing landings[72];
    for (const KeyStep& step : KEY_STEPS) {
        int32_t count = 0;
        for (int32_t heading = 0; heading < 360; heading += 5) {
            Landing& l = landings[count++];
            landing(p, step, heading, l.x, l.y);
            l.distance = distance_at(pilot, distance, l.x, l.y);
            if (world.last_actor == 0 && point_in_rect(world.portal, l.x, l.y)) l.distance = -1;
            l.turn = turn_towards(p.heading, heading);
        }
        std::stable_sort(landings, landings + count, [](const Landing& a, const Landing& b) {
            return a.distance != b.distance ? a.distance < b.distance : std::abs(a.turn) < std::abs(b.turn);
        });
        for (int32_t i = 0; i < count; ++i) {
            const Landing& l = landings[i];
            // A landing a bot has lined up is worth a long way round, so
            // none further down the list can beat the best one any more.
            if (l.distance >= UNREACHED || l.distance > best) break;
            if (!player_may_stand(l.x, l.y)) continue;
            const int32_t d = l.distance + bots_lined_up(l.x, l.y) * LINED_UP_COST;
            if (d < best || (d == best && input.move_keys != 0 && std::abs(l.turn) < std::abs(input.mouse_dx))) {
                best = d;
                input.move_keys = step.keys;
                input.mouse_dx = l.turn;
            }
        }
        if (input.move_keys != 0) break;
    }
    return input;
}

// The places to fire at a bot from: in reach of the player's shot, clear
// of walls, and outside the bot's aiming box, where it never fires back.
// Searched on every other grid point. False when there is none.
bool seed_firing_places(Autopilot& pilot, std::vector<int32_t>& distance, const Actor& bot) {
    const Actor& p = player();
    const double reach = p.range + bot.size * 0.5 - REACH_MARGIN - 2;
    const int64_t box = int64_t{p.size / 2} + bot.range + BOX_MARGIN;
    bool found = false;
    for (int32_t row = 0; row < Autopilot::ROWS; row += 2) {
        const int32_t y = row * Autopilot::GRID;
        if (std::abs(y - bot.y) > reach) continue;
        for (int32_t column = 0; column < Autopilot::COLUMNS; column += 2) {
            const int32_t x = column * Autopilot::GRID;
            const int32_t c = cell_of(column, row);
            if (pilot.standable[static_cast<size_t>(c)] == 0) continue;
            if (std::llabs(int64_t{x} - bot.x) < box && std::llabs(int64_t{y} - bot.y) < box) continue;
            if (std::hypot(static_cast<double>(x - bot.x), static_cast<double>(y - bot.y)) > reach) continue;
            if (!clear_shot_line(x, y, bot.x, bot.y)) continue;
            distance[static_cast<size_t>(c)] = 0;
            found = true;
        }
    }
    return found;
}

// The bot to go after: the one it already goes after while it lives (found
// again by its position, since records move in the table), else the one
// nearest along the paths the player can walk.
int32_t choose_quarry(Autopilot& pilot) {
    int32_t best = -1;
    int32_t best_step = GOAL_SLACK * 2;
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == world.player_index) continue;
        const Actor& bot = world.actors[d];
        const int32_t step = std::abs(bot.x - pilot.quarry_x) + std::abs(bot.y - pilot.quarry_y);
        if (bot.size >= DESTROYED_BELOW_SIZE && step < best_step) {
            best = d;
            best_step = step;
        }
    }
    if (best < 0 || pilot.quarry_age >= QUARRY_LIFETIME) {
        const Actor& p = player();
        pilot.from_player.distance.assign(pilot.standable.size(), UNREACHED);
        seed_near(pilot, pilot.from_player.distance, p.x, p.y);
        spread_start(pilot.from_player);
        int32_t best_way = UNREACHED;
        best = -1;
        for (int32_t d = 0; d <= world.last_actor; ++d) {
            if (d == world.player_index) continue;
            const Actor& bot = world.actors[d];
            if (bot.size < DESTROYED_BELOW_SIZE) continue;
            int32_t way = UNREACHED;
            for (int32_t dy = -ROOM_AROUND_BOT; dy <= ROOM_AROUND_BOT; dy += Autopilot::GRID) {
                for (int32_t dx = -ROOM_AROUND_BOT; dx <= ROOM_AROUND_BOT; dx += Autopilot::GRID) {
                    const int32_t x = bot.x + dx;
                    const int32_t y = bot.y + dy;
                    if (x < 0 || y < 0 || x > SCREEN_WIDTH || y > SCREEN_HEIGHT) continue;
                    way = std::min(way, distance_at(pilot, pilot.from_player, x, y));
                }
            }
            if (best < 0 || way < best_way) {
                best = d;
                best_way = way;
            }
        }
        pilot.quarry_age = 0;
        pilot.goal_age = GOAL_LIFETIME;
    }
    if (best >= 0) {
        pilot.quarry_x = world.actors[best].x;
        pilot.quarry_y = world.actors[best].y;
        ++pilot.quarry_age;
    }
    return best;
}

}  // namespace

void autopilot_start(Autopilot& pilot, uint64_t seed) {
    pilot = Autopilot{};
    pilot.random_state = seed;
    make_grid(pilot);
    pilot.last_x = player().x;
    pilot.last_y = player().y;
}

PlayerInput autopilot_decide(Autopilot& pilot) {
    if (world.GameState != PLAYING || world.player_index < 0 || world.player_index > world.last_actor) return {};
    Actor& p = player();
    // A grid for a bigger body is a safe plan for a smaller one: it is made
    // again when the player grows, or has shrunk enough to pass where it
    // could not before.
    if (p.size > pilot.grid_size || pilot.grid_size - p.size >= GRID_SHRINK_SLACK) make_grid(pilot);
    find_threats();

    // The bot to fire at: one in reach, those that have the player in their
    // box first, then the nearest.
    int32_t target = -1;
    double target_rank = 0;
    for (int32_t d = 0; d <= world.last_actor; ++d) {
        if (d == world.player_index) continue;
        const Actor& bot = world.actors[d];
        if (bot.size < DESTROYED_BELOW_SIZE || !can_hit_from(p, bot, p.x, p.y)) continue;
        double rank = std::hypot(static_cast<double>(bot.x - p.x), static_cast<double>(bot.y - p.y));
        if (in_aiming_box(bot, p.x, p.y, p.size)) rank -= 10000;
        if (target < 0 || rank < target_rank) {
            target = d;
            target_rank = rank;
        }
    }
    if (target >= 0) {
        pilot.still_ticks = 0;
        return fire_at(pilot, world.actors[target]);
    }

    // Stuck against something the grid does not know (a bot in the way):
    // a few steps in a random direction.
    if (p.x == pilot.last_x && p.y == pilot.last_y) {
        ++pilot.still_ticks;
    } else {
        pilot.still_ticks = 0;
    }
    pilot.last_x = p.x;
    pilot.last_y = p.y;
    if (pilot.still_ticks >= STUCK_TICKS && pilot.wander_ticks == 0) {
        pilot.wander_ticks = WANDER_TICKS;
        pilot.wander_heading = static_cast<int32_t>(next_random(pilot.random_state) % 72) * 5;
        pilot.still_ticks = 0;
    }
    if (pilot.wander_ticks > 0) {
        --pilot.wander_ticks;
        PlayerInput input;
        input.move_keys = MOVE_FORWARD;
        input.mouse_dx = turn_towards(p.heading, pilot.wander_heading);
        return input;
    }

    if (world.last_actor == 0) {
        if (!pilot.portal_ready) {
            pilot.portal.distance.assign(pilot.standable.size(), UNREACHED);
            for (int32_t row = 0; row < Autopilot::ROWS; ++row) {
                for (int32_t column = 0; column < Autopilot::COLUMNS; ++column) {
                    const int32_t c = cell_of(column, row);
                    if (pilot.standable[static_cast<size_t>(c)] != 0 &&
                        point_in_rect(world.portal, column * Autopilot::GRID, row * Autopilot::GRID)) {
                        pilot.portal.distance[static_cast<size_t>(c)] = 0;
                    }
                }
            }
            spread_start(pilot.portal);
            pilot.portal_ready = true;
        }
        return walk(pilot, pilot.portal);
    }

    const int32_t chosen = choose_quarry(pilot);
    if (chosen < 0) return {};
    const Actor& quarry = world.actors[chosen];
    const bool moved_off = std::abs(quarry.x - pilot.goal_x) + std::abs(quarry.y - pilot.goal_y) > GOAL_SLACK;
    if (moved_off || pilot.goal_age >= GOAL_LIFETIME) {
        pilot.goal.distance.assign(pilot.standable.size(), UNREACHED);
        if (!seed_firing_places(pilot, pilot.goal.distance, quarry)) {
            seed_near(pilot, pilot.goal.distance, quarry.x, quarry.y);
        }
        spread_start(pilot.goal);
        pilot.goal_x = quarry.x;
        pilot.goal_y = quarry.y;
        pilot.goal_age = 0;
    }
    ++pilot.goal_age;
    return walk(pilot, pilot.goal);
}

void apply_player_input(const PlayerInput& input) {
    world.move_keys = input.move_keys;
    if (player_slot_valid()) {
        world.actors[world.player_index].fire_request = input.fire;
    }
    // The game turns the player by the mouse when it composes a frame, after
    // the drawing, which changes nothing in the world: the turn alone is
    // the same for the tick, without drawing a frame nobody sees.
    if (input.mouse_dx != 0) turn_player_by_mouse(input.mouse_dx);
}
