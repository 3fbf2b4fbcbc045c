#include "sim/replay.h"

#include <cstdio>
#include <cstring>

#include "sim/tick.h"
#include "sim/world.h"

namespace {

constexpr uint8_t MAGIC[8] = {'A', 'R', 'E', 'N', 'A', 'R', 'P', 'L'};
constexpr uint8_t KEYFRAME = 'K';
constexpr uint8_t TICK = 'T';
constexpr uint8_t CHECKSUM = 'C';
constexpr uint8_t END = 'E';
constexpr int32_t VALUE_LIMIT = 10000;  // the level loader's limit on coordinates, sizes, ranges
constexpr size_t HEADER_SIZE = sizeof MAGIC + 4 + 4 + 4;
// The part of an actor record that the tick moves: all but the plug-in's area.
constexpr size_t ACTOR_STATE_BYTES = sizeof(Actor) - sizeof(Actor{}.bot_memory);
static_assert(offsetof(Actor, bot_memory) == ACTOR_STATE_BYTES, "the plug-in's area ends the record");

uint64_t fnv(uint64_t h, const void* bytes, size_t n) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}
constexpr uint64_t FNV_START = 0xCBF29CE484222325ull;

// Sizes of the records a replay holds: another build with other tables
// reads other files.
uint32_t layout_id() {
    const uint32_t sizes[] = {static_cast<uint32_t>(sizeof(Actor)), static_cast<uint32_t>(sizeof(Rect)),
                              ACTOR_TABLE_SIZE, WALL_TABLE_SIZE, REPLAY_FORMAT_VERSION};
    return static_cast<uint32_t>(fnv(FNV_START, sizes, sizeof sizes));
}

// ---- writing ----

void put(ReplayWriter& w, const void* bytes, size_t n) {
    if (w.full || w.size + n > w.capacity) {
        w.full = true;
        return;
    }
    std::memcpy(w.data + w.size, bytes, n);
    w.size += n;
}
void put_u8(ReplayWriter& w, uint8_t v) { put(w, &v, 1); }
void put_i32(ReplayWriter& w, int32_t v) { put(w, &v, 4); }
void put_u32(ReplayWriter& w, uint32_t v) { put(w, &v, 4); }

// Room kept for the closing record, so that a full buffer still ends well.
constexpr size_t END_RESERVE = 1 + 8 + 8;

bool player_valid() { return world.player_index >= 0 && world.player_index <= world.last_actor; }

void put_keyframe(ReplayWriter& w) {
    const size_t need = 1 + 4 * 9 + sizeof(Rect) + (static_cast<size_t>(world.last_actor) + 1) * ACTOR_STATE_BYTES +
                        (static_cast<size_t>(world.last_wall) + 1) * sizeof(Rect);
    if (w.size + need + END_RESERVE > w.capacity) {
        w.full = true;
        return;
    }
    put_u8(w, KEYFRAME);
    put_i32(w, world.level);
    put_i32(w, world.player_index);
    put_i32(w, world.last_actor);
    put_i32(w, world.last_wall);
    put_i32(w, world.cheat_mode);
    put(w, &world.portal, sizeof(Rect));
    for (int32_t i = 0; i <= world.last_actor; ++i) put(w, &world.actors[i], ACTOR_STATE_BYTES);
    for (int32_t i = 0; i <= world.last_wall; ++i) put(w, &world.walls[i], sizeof(Rect));
    // Spare words for later use keep the record's size fixed per table size.
    for (int i = 0; i < 4; ++i) put_i32(w, 0);
}

// The checksum the world would have with the player's inputs as the last
// tick left them: a difference means something else changed the world.
uint64_t checksum_with_inputs(int32_t heading, int32_t fire) {
    Actor& p = world.actors[world.player_index];
    const int32_t saved_heading = p.heading;
    const int32_t saved_fire = p.fire_request;
    p.heading = heading;
    p.fire_request = fire;
    const uint64_t sum = world_checksum();
    p.heading = saved_heading;
    p.fire_request = saved_fire;
    return sum;
}

// ---- reading ----

struct Reader {
    const uint8_t* bytes;
    size_t size;
    size_t at;
    bool take(void* out, size_t n) {
        if (size - at < n) return false;
        std::memcpy(out, bytes + at, n);
        at += n;
        return true;
    }
};

bool within(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }

bool fail(ReplayOutcome& o, const char* what, size_t at) {
    std::snprintf(o.message, sizeof o.message, "%s (at byte %zu)", what, at);
    o.verdict = ReplayVerdict::Unreadable;
    return false;
}

// What reading one record found: the record, a file that ends inside it,
// or values no recording writes.
enum class Read { Whole, Short, Bad };

Read bad(ReplayOutcome& o, const char* what, size_t at) {
    fail(o, what, at);
    return Read::Bad;
}
Read short_of(ReplayOutcome& o, const char* what, size_t at) {
    fail(o, what, at);
    return Read::Short;
}

// One keyframe's tables, checked and, when apply is set, put into the world.
Read read_keyframe(Reader& r, ReplayOutcome& o, bool apply) {
    int32_t head[5];
    if (!r.take(head, sizeof head)) return short_of(o, "the file ends inside a keyframe", r.at);
    const int32_t level = head[0], player_index = head[1], last_actor = head[2], last_wall = head[3];
    if (!within(level, 0, 1000) || !within(last_actor, 0, ACTOR_TABLE_SIZE - 1) ||
        !within(player_index, 0, last_actor) || !within(last_wall, -1, WALL_TABLE_SIZE - 1) ||
        !within(head[4], 0, 1)) {
        return bad(o, "a keyframe's counts are out of range", r.at);
    }
    Rect portal;
    if (!r.take(&portal, sizeof portal)) return short_of(o, "the file ends inside a keyframe", r.at);
    Actor actors[ACTOR_TABLE_SIZE] = {};
    for (int32_t i = 0; i <= last_actor; ++i) {
        if (!r.take(&actors[i], ACTOR_STATE_BYTES)) return short_of(o, "the file ends inside a keyframe", r.at);
        const Actor& a = actors[i];
        if (!within(a.x, -VALUE_LIMIT, VALUE_LIMIT) || !within(a.y, -VALUE_LIMIT, VALUE_LIMIT) ||
            !within(a.heading, -VALUE_LIMIT, VALUE_LIMIT) || a.size > VALUE_LIMIT || a.speed > VALUE_LIMIT ||
            !within(a.range, 0, VALUE_LIMIT) || !within(a.fire_cooldown, -VALUE_LIMIT, VALUE_LIMIT)) {
            return bad(o, "an actor in a keyframe is out of range", r.at);
        }
    }
    Rect walls[WALL_TABLE_SIZE] = {};
    for (int32_t i = 0; i <= last_wall; ++i) {
        if (!r.take(&walls[i], sizeof(Rect))) return short_of(o, "the file ends inside a keyframe", r.at);
        const Rect& w = walls[i];
        if (!within(w.left, -VALUE_LIMIT, VALUE_LIMIT) || !within(w.right, -VALUE_LIMIT, VALUE_LIMIT) ||
            !within(w.top, -VALUE_LIMIT, VALUE_LIMIT) || !within(w.bottom, -VALUE_LIMIT, VALUE_LIMIT)) {
            return bad(o, "a wall in a keyframe is out of range", r.at);
        }
    }
    int32_t spare[4];
    if (!r.take(spare, sizeof spare)) return short_of(o, "the file ends inside a keyframe", r.at);
    if (!apply) return Read::Whole;
    world.level = level;
    world.player_index = player_index;
    world.last_actor = last_actor;
    world.last_wall = last_wall;
    world.cheat_mode = head[4];
    world.portal = portal;
    for (int32_t i = 0; i <= last_actor; ++i) std::memcpy(&world.actors[i], &actors[i], ACTOR_STATE_BYTES);
    for (int32_t i = 0; i <= last_wall; ++i) world.walls[i] = walls[i];
    world.GameState = PLAYING;
    world.resume_state = PLAYING;
    return Read::Whole;
}

struct TickInputs {
    uint8_t move_keys;
    uint8_t fire;
    int32_t heading;
    uint16_t commands;
};

Read read_tick(Reader& r, ReplayOutcome& o, TickInputs& t, size_t& commands_at) {
    uint8_t keys_fire[2];
    if (!r.take(keys_fire, 2) || !r.take(&t.heading, 4) || !r.take(&t.commands, 2)) {
        return short_of(o, "the file ends inside a tick", r.at);
    }
    t.move_keys = keys_fire[0];
    t.fire = keys_fire[1];
    if (t.move_keys > MOVE_ALL || t.fire > 1 || !within(t.heading, -VALUE_LIMIT, VALUE_LIMIT) ||
        t.commands > ACTOR_TABLE_SIZE) {
        return bad(o, "a tick's inputs are out of range", r.at);
    }
    commands_at = r.at;
    if (r.size - r.at < size_t{t.commands} * 4) return short_of(o, "the file ends inside a tick", r.at);
    r.at += size_t{t.commands} * 4;
    return Read::Whole;
}

Read read_checksum(Reader& r, ReplayOutcome& o, uint64_t& sum) {
    return r.take(&sum, 8) ? Read::Whole : short_of(o, "the file ends inside a checksum", r.at);
}

// Where a file's records lie: from the header to the closing record, or,
// in a cut file, to the end of its last complete record.
struct Records {
    size_t end = 0;
    bool cut = false;
};

bool closing_record_matches(const uint8_t* bytes, size_t size) {
    if (size < HEADER_SIZE + END_RESERVE || bytes[size - END_RESERVE] != END) return false;
    uint64_t hash = 0;
    std::memcpy(&hash, bytes + size - 8, 8);
    return fnv(FNV_START, bytes, size - 8) == hash;
}

// A record that cannot be right, in a file whose closing hash does not
// vouch for it: the file was changed after it was written.
bool damaged(ReplayOutcome& o) {
    char reason[sizeof o.message];
    std::memcpy(reason, o.message, sizeof reason);
    std::snprintf(o.message, sizeof o.message, "the file is damaged: %.130s", reason);
    return false;
}

// Checks the header and walks every record. A whole file's records must
// fill the space up to its closing record; any other file is read as cut
// short: its records are taken up to the first one it ends inside (a
// recording goes to its file record by record, so a crash cuts it
// anywhere), but a record that cannot be right is damage, not a cut.
bool check_file(const uint8_t* bytes, size_t size, ReplayOutcome& o, Records& records) {
    o = ReplayOutcome{};
    if (size < HEADER_SIZE || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0) {
        return fail(o, "not a replay file", 0);
    }
    uint32_t version = 0;
    uint32_t layout = 0;
    uint32_t every = 0;
    std::memcpy(&version, bytes + 8, 4);
    std::memcpy(&layout, bytes + 12, 4);
    std::memcpy(&every, bytes + 16, 4);
    if (version != REPLAY_FORMAT_VERSION || layout != layout_id()) {
        std::snprintf(o.message, sizeof o.message,
                      "made by another build of the game (replay format %u, this build reads %u with its own "
                      "tables)",
                      version, REPLAY_FORMAT_VERSION);
        return false;
    }
    if (every == 0) return fail(o, "the checksum interval is 0", 16);
    const bool whole = closing_record_matches(bytes, size);
    Reader r{bytes, whole ? size - END_RESERVE : size, HEADER_SIZE};
    bool keyframe_seen = false;
    int64_t ticks = 0;
    while (r.at < r.size) {
        const size_t record_start = r.at;
        uint8_t type = 0;
        r.take(&type, 1);
        Read read = Read::Whole;
        if (type == KEYFRAME) {
            read = read_keyframe(r, o, false);
            keyframe_seen = true;
        } else if (type == TICK && !keyframe_seen) {
            read = bad(o, "a tick comes before any keyframe", r.at);
        } else if (type == TICK) {
            TickInputs t{};
            size_t at = 0;
            read = read_tick(r, o, t, at);
        } else if (type == CHECKSUM) {
            uint64_t sum = 0;
            read = read_checksum(r, o, sum);
        } else if (type == END && !whole) {
            // The closing record, cut (the ticks are all there), or whole
            // with a hash that does not match the bytes before it.
            const size_t rest = r.size - r.at;
            read = rest < END_RESERVE - 1   ? short_of(o, "the file ends inside its closing record", r.at)
                   : rest == END_RESERVE - 1 ? bad(o, "its closing hash does not match", size)
                                             : bad(o, "a closing record before the end of the file", r.at - 1);
        } else {
            read = bad(o, "an unknown record", r.at - 1);
        }
        if (read == Read::Bad) return whole ? false : damaged(o);
        if (read == Read::Short) {
            if (whole) return false;
            // Cut here: the complete records before this one are the file.
            o.message[0] = '\0';
            r.size = record_start;
            break;
        }
        if (type == TICK) ++ticks;
    }
    if (whole) {
        int64_t recorded = 0;
        std::memcpy(&recorded, bytes + size - 16, 8);
        if (recorded != ticks) return fail(o, "the tick count does not match the ticks", size - 16);
    }
    records.end = r.size;
    records.cut = !whole;
    o.ticks = ticks;
    o.cut = !whole;
    o.verdict = ReplayVerdict::Matches;
    return true;
}

// The recorded commands the tick being replayed hands out.
const uint8_t* feed = nullptr;
size_t feed_left = 0;
bool feed_overrun = false;

}  // namespace

uint64_t world_checksum() {
    uint64_t h = FNV_START;
    const int32_t head[] = {world.GameState, world.player_index, world.last_actor,
                            world.last_wall,  world.level,        world.cheat_mode};
    h = fnv(h, head, sizeof head);
    h = fnv(h, &world.portal, sizeof(Rect));
    for (int32_t i = 0; i <= world.last_actor && i < ACTOR_TABLE_SIZE; ++i) {
        h = fnv(h, &world.actors[i], ACTOR_STATE_BYTES);
    }
    for (int32_t i = 0; i <= world.last_wall && i < WALL_TABLE_SIZE; ++i) h = fnv(h, &world.walls[i], sizeof(Rect));
    return h;
}

void replay_begin(ReplayWriter& w, uint8_t* buffer, size_t capacity, uint32_t checksum_every) {
    w = ReplayWriter{};
    w.data = buffer;
    w.capacity = capacity;
    w.checksum_every = checksum_every == 0 ? 1 : checksum_every;
    put(w, MAGIC, sizeof MAGIC);
    put_u32(w, REPLAY_FORMAT_VERSION);
    put_u32(w, layout_id());
    put_u32(w, w.checksum_every);
}

void replay_tick_starts(ReplayWriter& w) {
    if (w.full || !player_valid()) return;
    const Actor& p = world.actors[world.player_index];
    if (!w.have_after || checksum_with_inputs(w.after_heading, w.after_fire) != w.after_checksum) put_keyframe(w);
    // Room for the tick with every actor asking, its checksum and the end.
    if (w.size + 1 + 8 + ACTOR_TABLE_SIZE * 4 + 1 + 16 + END_RESERVE > w.capacity) {
        w.full = true;
        return;
    }
    put_u8(w, TICK);
    put_u8(w, static_cast<uint8_t>(world.move_keys & MOVE_ALL));
    put_u8(w, p.fire_request == 1 ? 1 : 0);
    put_i32(w, p.heading);
    w.open_tick = w.size;
    w.open_commands = 0;
    const uint16_t none = 0;
    put(w, &none, 2);
}

void replay_command(ReplayWriter& w, int32_t command) {
    if (w.full || w.open_tick == 0 || w.open_commands >= ACTOR_TABLE_SIZE) return;
    put_i32(w, command);
    ++w.open_commands;
}

void replay_tick_ends(ReplayWriter& w) {
    if (w.full || w.open_tick == 0) return;
    std::memcpy(w.data + w.open_tick, &w.open_commands, 2);
    w.open_tick = 0;
    w.ticks += 1;
    w.have_after = player_valid();
    if (w.have_after) {
        w.after_checksum = world_checksum();
        w.after_heading = world.actors[world.player_index].heading;
        w.after_fire = world.actors[world.player_index].fire_request;
    }
    if (w.ticks % w.checksum_every == 0) {
        put_u8(w, CHECKSUM);
        const uint64_t sum = world_checksum();
        put(w, &sum, 8);
    }
}

size_t replay_settled_size(const ReplayWriter& w) {
    // An open tick's record starts before its type, inputs and heading.
    return w.open_tick != 0 ? w.open_tick - 1 - 2 - 4 : w.size;
}

size_t replay_finish(ReplayWriter& w) {
    // A tick cut short by a full buffer is dropped with everything after it.
    w.size = replay_settled_size(w);
    w.open_tick = 0;
    const bool was_full = w.full;
    w.full = false;
    put_u8(w, END);
    const int64_t ticks = w.ticks;
    put(w, &ticks, 8);
    const uint64_t hash = fnv(FNV_START, w.data, w.size);
    put(w, &hash, 8);
    w.full = was_full;
    return w.size;
}

void replay_seal(uint8_t* bytes, size_t size) {
    if (size < 8) return;
    const uint64_t hash = fnv(FNV_START, bytes, size - 8);
    std::memcpy(bytes + size - 8, &hash, 8);
}

bool replay_check(const uint8_t* bytes, size_t size, ReplayOutcome& o) {
    Records records;
    return check_file(bytes, size, o, records);
}

bool replay_next_command(int32_t& command) {
    if (feed_left == 0) {
        feed_overrun = true;
        command = 0;
        return false;
    }
    std::memcpy(&command, feed, 4);
    feed += 4;
    feed_left -= 1;
    return true;
}

ReplayOutcome replay_run(const uint8_t* bytes, size_t size, void (*after_tick)(void*, int64_t), void* context) {
    ReplayOutcome o;
    Records records;
    if (!check_file(bytes, size, o, records)) return o;
    o = ReplayOutcome{};
    o.verdict = ReplayVerdict::Matches;
    o.cut = records.cut;
    world = WorldState{};
    Reader r{bytes, records.end, HEADER_SIZE};
    int64_t tick = -1;
    while (r.at < r.size) {
        uint8_t type = 0;
        r.take(&type, 1);
        if (type == KEYFRAME) {
            read_keyframe(r, o, true);
        } else if (type == TICK) {
            TickInputs t{};
            size_t commands_at = 0;
            read_tick(r, o, t, commands_at);
            ++tick;
            world.move_keys = t.move_keys;
            Actor& p = world.actors[world.player_index];
            p.heading = t.heading;
            p.fire_request = t.fire;
            feed = bytes + commands_at;
            feed_left = t.commands;
            feed_overrun = false;
            // A world that left play can only have differed from the record.
            if (world.GameState != PLAYING) {
                o.verdict = ReplayVerdict::Differs;
                o.differing_tick = tick;
                break;
            }
            SimulationTick(0, 0, 0, 0, 0);
            o.ticks = tick + 1;
            if (after_tick != nullptr) after_tick(context, tick);
            if (feed_overrun || feed_left != 0) {
                o.verdict = ReplayVerdict::Differs;
                o.differing_tick = tick;
                break;
            }
        } else if (type == CHECKSUM) {
            uint64_t sum = 0;
            r.take(&sum, 8);
            if (sum != world_checksum()) {
                o.verdict = ReplayVerdict::Differs;
                o.differing_tick = tick;
                break;
            }
            o.last_matching_tick = tick;
        }
    }
    feed = nullptr;
    feed_left = 0;
    return o;
}
