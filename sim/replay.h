// Replays: a record of play that the tick can run again. For every tick it
// holds the inputs the tick read (the movement keys, the player's heading,
// the fire button, cheat mode) and every command the bot plug-in returned;
// a keyframe holds the level's tables wherever play began or something
// outside the tick changed them (a level start, a cheat key), and a
// checksum of the world follows every so many ticks. The record is built
// in a buffer given in advance, so that recording allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// Bumped whenever the file's layout or the rules of the tick change.
constexpr uint32_t REPLAY_FORMAT_VERSION = 1;

// A checksum of everything the tick moves: the state, the tables and the
// portal; not the plug-in's memory areas, which only the plug-in reads.
uint64_t world_checksum();

struct ReplayWriter {
    uint8_t* data = nullptr;
    size_t capacity = 0;
    size_t size = 0;
    bool full = false;  // the buffer ran out; the record ends early
    uint32_t checksum_every = 1;
    int64_t ticks = 0;
    size_t open_tick = 0;  // offset of the open tick record's command count, 0 if none
    uint16_t open_commands = 0;
    bool have_after = false;  // the world as the last recorded tick left it
    uint64_t after_checksum = 0;
    int32_t after_heading = 0;
    int32_t after_fire = 0;
};

// Starts a record in buffer; writes the file header.
void replay_begin(ReplayWriter& writer, uint8_t* buffer, size_t capacity, uint32_t checksum_every);

// Called with the world locked just before a tick runs in play: writes a
// keyframe when the world is not as the last tick left it (the player's
// heading and fire button aside, which are inputs), then the inputs.
void replay_tick_starts(ReplayWriter& writer);
// Each plug-in command of the tick, in the order the tick asked.
void replay_command(ReplayWriter& writer, int32_t command);
// Just after the tick: closes its record, and adds the world's checksum
// when one is due.
void replay_tick_ends(ReplayWriter& writer);
// How many of the record's first bytes no later call changes (all but a
// tick still open): what may be written out while recording goes on.
size_t replay_settled_size(const ReplayWriter& writer);
// Closes the record with the hash of all its bytes; returns its size.
size_t replay_finish(ReplayWriter& writer);

// Writes the closing hash of a record again over its last 8 bytes (for
// tools that edit records, and tests that need a changed, sound file).
void replay_seal(uint8_t* bytes, size_t size);

// What running a replay again found.
enum class ReplayVerdict { Matches, Differs, Unreadable };
struct ReplayOutcome {
    ReplayVerdict verdict = ReplayVerdict::Unreadable;
    int64_t ticks = 0;          // ticks run
    int64_t differing_tick = -1;  // the first tick after which the world is known to differ
    int64_t last_matching_tick = -1;  // the last tick whose checksum matched
    // The file ends without its closing record (a recording cut by a crash
    // or a kill): only its complete records were checked and run.
    bool cut = false;
    char message[160] = {};     // for an unreadable file: what is wrong
};

// Checks the file (header, build, every record's bounds and values, the
// closing hash) without running anything. A file without a closing record
// that matches its bytes is taken as cut: its records up to the last
// complete one are checked, and outcome.cut is set. False with a reason in
// outcome.message for a file that is not a replay, comes from another
// build, or holds a bad record (a damaged one).
bool replay_check(const uint8_t* bytes, size_t size, ReplayOutcome& outcome);

// Feeds the tick the recorded plug-in commands while a replay runs: the
// program's bot_move calls this instead of a plug-in. False when the tick
// asks for more commands than the record holds.
bool replay_next_command(int32_t& command);

// Runs a checked replay through the real tick from its first keyframe,
// comparing every recorded checksum; a cut file up to its last complete
// record. after_tick, when given, is called
// after every tick (to draw frames).
ReplayOutcome replay_run(const uint8_t* bytes, size_t size, void (*after_tick)(void* context, int64_t tick),
                         void* context);
