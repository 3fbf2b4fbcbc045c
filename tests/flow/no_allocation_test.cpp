// Levels are loaded between two levels of a running game, where the game
// allocates nothing: the reader and the loader must not touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "flow/level_loader.h"
#include "flow/line_reader.h"
#include "support/scrambled_file.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of this test program is counted. Kept out of line, so
// that the compiler does not pair the inlined free with a new expression.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(NoAllocation, ReadingAndLoadingALevel) {
    TempDir dir;
    reset_world();
    std::vector<std::string> lines = {"MH103", "am", "0", "np", "0", "nw", "0", "pjs",
                                      "p-j", "1", "2", "3", "4", "10", "6", "walls",
                                      "cw-al", "1", "2", "3", "4", "portal", "1", "2", "3", "4",
                                      "nazur", "/ c", "text", "theend"};
    write_scrambled("level1.dat", crlf_lines(lines));
    lines[5] = "wrong";
    write_scrambled("level2.dat", crlf_lines(lines));

    const long before = allocations.load();
    const int32_t good = load_level("level1.dat", world.actors, world.player_index,
                                    world.last_actor, world.last_wall, world.walls, world.portal,
                                    world.level_text);
    const int32_t bad = load_level("level2.dat", world.actors, world.player_index,
                                   world.last_actor, world.last_wall, world.walls, world.portal,
                                   world.level_text);
    LineReader reader;
    const int32_t opened = open_reader(reader, "level1.dat");
    while (read_line(reader) == LINE_OK) {
    }
    close_reader(reader);
    EXPECT_EQ(allocations.load(), before);
    EXPECT_EQ(good, 0);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(opened, 0);
    reset_world();
}

}  // namespace
