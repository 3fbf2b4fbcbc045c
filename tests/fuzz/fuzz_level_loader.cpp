// The level loader over any text: it never reads or writes out of bounds,
// a level it accepts keeps every bound, and asking for a report changes
// nothing of what is loaded.
#include <cstdint>
#include <cstring>

#include "flow/level_loader.h"
#include "fuzz_file.h"

namespace {

// Mirrors the outputs of load_level_file field by field, and is compared whole with memcmp, so
// padding and unused slots count too; the identical fill before each load is what lets two loads
// of the same input compare equal.
struct Tables {
    Actor actors[ACTOR_TABLE_SIZE];
    int32_t player_index;
    int32_t last_actor;
    int32_t last_wall;
    Rect walls[WALL_TABLE_SIZE];
    Rect portal;
    char level_text[LEVEL_TEXT_CAPACITY];
};

// Fills every byte of t with one fixed pattern, then passes each table to the loader; report may
// be null, which is how the plain load asks for no report.
int32_t load(const char* path, Tables& t, LevelReport* report) {
    std::memset(&t, 0x5A, sizeof t);  // the same leftovers for both loads
    // Makes level_text an empty string before the loader runs, so the strlen after a successful
    // load starts from a terminated buffer.
    t.level_text[0] = '\0';
    return load_level_file(path, t.actors, t.player_index, t.last_actor, t.last_wall, t.walls,
                           t.portal, t.level_text, report);
}

// Inclusive at both ends: within(5, 0, 5) is true, within(6, 0, 5) is false.
bool within(int32_t v, int32_t low, int32_t high) { return low <= v && v <= high; }

// All four edges must lie in the same symmetric coordinate range as actor positions.
bool rect_within(const Rect& r) {
    return within(r.left, -LEVEL_COORD_LIMIT, LEVEL_COORD_LIMIT) &&
           within(r.right, -LEVEL_COORD_LIMIT, LEVEL_COORD_LIMIT) &&
           within(r.top, -LEVEL_COORD_LIMIT, LEVEL_COORD_LIMIT) &&
           within(r.bottom, -LEVEL_COORD_LIMIT, LEVEL_COORD_LIMIT);
}

}  // namespace

// Every input is loaded twice, once without and once with a report, and the two results must agree
// exactly before any bound is checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the file is made once for the whole run and the large tables sit outside the
    // stack.
    static FuzzFile file;
    static Tables plain;
    static Tables reported;
    static LevelReport report;
    file.write_scrambled(data, size);

    const int32_t result = load(file.path(), plain, nullptr);
    // Asking for a report must not change the return value.
    FUZZ_CHECK(load(file.path(), reported, &report) == result);
    // Nor any byte of the tables, including the fill left in slots the loader did not write.
    FUZZ_CHECK(std::memcmp(&plain, &reported, sizeof plain) == 0);
    FUZZ_CHECK(result == 0 || result == 1);
    // The message must end within its buffer, whatever the input.
    FUZZ_CHECK(std::memchr(report.message, '\0', sizeof report.message) != nullptr);
    if (result != 0) {
        // A refused level must always say why.
        FUZZ_CHECK(report.message[0] != '\0');
        return 0;
    }
    FUZZ_CHECK(report.line_number == 0);
    FUZZ_CHECK(within(plain.last_actor, 0, LEVEL_MAX_LAST_INDEX));
    FUZZ_CHECK(within(plain.last_wall, 0, LEVEL_MAX_LAST_INDEX));
    FUZZ_CHECK(within(plain.player_index, 0, plain.last_actor));
    // Only slots 0 to last_actor are checked; the rest may still hold the fill pattern.
    for (int32_t j = 0; j <= plain.last_actor; ++j) {
        const Actor& a = plain.actors[j];
        FUZZ_CHECK(within(a.x, -LEVEL_COORD_LIMIT, LEVEL_COORD_LIMIT));
        FUZZ_CHECK(within(a.y, -LEVEL_COORD_LIMIT, LEVEL_COORD_LIMIT));
        // size is unsigned, so only the upper bound can fail.
        FUZZ_CHECK(a.size <= static_cast<uint32_t>(LEVEL_COORD_LIMIT));
        FUZZ_CHECK(within(a.range, 0, LEVEL_COORD_LIMIT));
    }
    for (int32_t j = 0; j <= plain.last_wall; ++j) FUZZ_CHECK(rect_within(plain.walls[j]));
    FUZZ_CHECK(rect_within(plain.portal));
    const size_t text_length = std::strlen(plain.level_text);
    FUZZ_CHECK(text_length <= static_cast<size_t>(LEVEL_TEXT_LIMIT));
    // Non-empty level text must end with a line feed.
    FUZZ_CHECK(text_length == 0 || plain.level_text[text_length - 1] == '\n');
    return 0;
}
