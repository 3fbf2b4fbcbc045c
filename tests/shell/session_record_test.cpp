// A session played through the window procedure on the headless back end,
// recorded as arena --record does, replays to a match in arena-lab: held
// keys, mouse turns, firing, cheat keys, a trip to the menu and back, and
// the bots' wandering from the real plug-in. The file grows as play goes:
// what it holds at any moment (what a kill of the game would leave)
// replays up to where it ends, and the finished file has the very bytes
// the in-memory builder makes of the same ticks.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game_program_fixture.h"
#include "shell/session_record.h"
#include "sim/replay.h"
#include "support/temp_dir.h"

namespace {

constexpr LevelActor PLAYER = {100, 240, 90, 0, 16, 260};
constexpr LevelActor BOTS[] = {{500, 100, 180, 5, 10, 60}, {500, 380, 0, 5, 10, 60}, {300, 420, 270, 5, 9, 60}};

std::string run_command(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    return out;
}

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string replay_with_lab(const std::string& file, const std::string& options = "") {
    return run_command(std::string(ARENA_LAB) + " replay " + file + options + " 2>&1; echo exit $?");
}

// What arena-lab says of a file cut after n ticks of a game's recording,
// which has a checksum every 20 ticks.
std::string cut_file_matches(int n) {
    if (n == 0) return "replay holds no tick: the file is cut before its first tick\nexit 3\n";
    const std::string unchecked =
        n % 20 == 0 ? "" : ", the last checksum after tick " + std::to_string(n / 20 * 20 - 1);
    return "replay matches up to tick " + std::to_string(n - 1) + " (" + std::to_string(n) + " ticks" + unchecked +
           "): the file ends there, where the recording was cut\nexit 3\n";
}

// The record the in-memory builder makes of the same ticks, beside the
// game's own: its inputs before each tick in play, the plug-in's commands
// (passed on to the game's hook too), its checksum after.
ReplayWriter reference;
bool reference_tick_open = false;
BotCommandHook games_hook = nullptr;
void both_hooks(int32_t command) {
    if (games_hook != nullptr) games_hook(command);
    if (reference_tick_open) replay_command(reference, command);
}

class SessionRecordTest : public GameProgramTest {
protected:
    void TearDown() override {
        bot_command_hook = nullptr;
        GameProgramTest::TearDown();
    }
    // Starts recording into file, with the reference beside it, at the
    // checksum interval the file's header names.
    void start_recording(const std::string& file) {
        ASSERT_TRUE(StartSessionRecording(file.c_str()));
        const std::vector<uint8_t> header = file_bytes(file);
        ASSERT_EQ(header.size(), 20u) << "the header is written at start";
        uint32_t every = 0;
        std::memcpy(&every, header.data() + 16, 4);
        reference_memory_ = std::make_unique<uint8_t[]>(REFERENCE_CAPACITY);
        replay_begin(reference, reference_memory_.get(), REFERENCE_CAPACITY, every);
        games_hook = bot_command_hook;
        bot_command_hook = both_hooks;
    }
    std::vector<uint8_t> finish_reference() {
        const size_t size = replay_finish(reference);
        return std::vector<uint8_t>(reference_memory_.get(), reference_memory_.get() + size);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            reference_tick_open = world.GameState == PLAYING;
            if (reference_tick_open) {
                ++ticks_in_play_;
                replay_tick_starts(reference);
            }
            ASSERT_TRUE(HeadlessFireTimer());
            if (reference_tick_open) replay_tick_ends(reference);
            reference_tick_open = false;
            ASSERT_FALSE(pass());
        }
    }

    static constexpr size_t REFERENCE_CAPACITY = size_t{1} << 20;
    std::unique_ptr<uint8_t[]> reference_memory_;
    int ticks_in_play_ = 0;
};

TEST_F(SessionRecordTest, ARecordedSessionReplaysToAMatch) {
    write_level(1, {PLAYER, BOTS[0], BOTS[1], BOTS[2]}, Rect{600, 200, 639, 280},
                {{200, 150, 210, 330}, {400, 0, 410, 120}});
    const std::string file = dir_.path() + "/session.replay";
    start_recording(file);
    ASSERT_TRUE(StartGame());
    ticks(5);  // the menu: nothing recorded
    // What a kill of the game would leave at each moment: here the header.
    struct Snapshot {
        std::vector<uint8_t> bytes;
        int ticks_written;
    };
    std::vector<Snapshot> snapshots = {{file_bytes(file), 0}};
    key(VK_ESCAPE);
    drain();
    ASSERT_EQ(world.GameState, PLAYING);

    ASSERT_TRUE(HeadlessKeyDown(VK_W));
    drain();
    ticks(8);
    HeadlessMoveMouse(-25, 0);
    ticks(3);
    ASSERT_TRUE(HeadlessLeftButtonDown(320, 240));
    drain();
    ticks(20);
    // In play: every whole second of play so far.
    snapshots.push_back({file_bytes(file), ticks_in_play_ / 20 * 20});
    ASSERT_TRUE(HeadlessKeyUp(VK_W));
    ASSERT_TRUE(HeadlessKeyDown(VK_D));
    drain();
    ticks(10);
    key(VK_RIGHT);
    key(VK_F3);  // cheat mode: shots no longer hurt
    drain();
    ticks(10);
    key(VK_F6);  // a point off every bot, between two ticks
    drain();
    ticks(10);
    const int ticks_before_menu = ticks_in_play_;
    key(VK_ESCAPE);  // the menu, where the world waits
    drain();
    ticks(5);
    // Out of play: every tick played so far.
    snapshots.push_back({file_bytes(file), ticks_before_menu});
    ASSERT_NE(ticks_before_menu % 20, 0) << "the last ticks before the menu have no checksum";
    key(VK_ESCAPE);
    drain();
    ASSERT_EQ(world.GameState, PLAYING);
    ASSERT_TRUE(HeadlessLeftButtonUp(320, 240));
    drain();
    ticks(30);

    key(VK_F12);
    int32_t code = -1;
    ASSERT_GT(passes_until_quit(20, &code), 0);
    GameShutdown();
    ASSERT_TRUE(FinishSessionRecording());

    // The same bytes as the in-memory builder's, closing record and all.
    const std::vector<uint8_t> finished = file_bytes(file);
    const std::vector<uint8_t> expected = finish_reference();
    EXPECT_EQ(finished.size(), expected.size());
    EXPECT_TRUE(finished == expected) << "the finished file differs from the builder's record";

    EXPECT_EQ(replay_with_lab(file), "replay matches (" + std::to_string(ticks_in_play_) + " ticks)\nexit 0\n");

    // Each snapshot is the start of the finished file and replays up to
    // its last written tick.
    for (const Snapshot& snapshot : snapshots) {
        SCOPED_TRACE(std::to_string(snapshot.ticks_written) + " ticks written");
        ASSERT_LE(snapshot.bytes.size(), finished.size());
        EXPECT_TRUE(std::equal(snapshot.bytes.begin(), snapshot.bytes.end(), finished.begin()));
        const std::string killed = dir_.path() + "/killed.replay";
        write_file(killed, snapshot.bytes);
        EXPECT_EQ(replay_with_lab(killed), cut_file_matches(snapshot.ticks_written));
    }

    // Drawn as the game draws it: a PNG every 20 ticks from the first.
    const std::string frames = dir_.path() + "/frames";
    ASSERT_TRUE(std::filesystem::create_directory(frames));
    EXPECT_EQ(replay_with_lab(file, " --frames " + frames + " --every 20"),
              "replay matches (" + std::to_string(ticks_in_play_) + " ticks)\nexit 0\n");
    int pngs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(frames)) {
        std::ifstream png(entry.path(), std::ios::binary);
        char signature[8] = {};
        png.read(signature, sizeof signature);
        EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n") << entry.path();
        ++pngs;
    }
    EXPECT_EQ(pngs, (ticks_in_play_ + 19) / 20);

    // One byte changed in the middle of the session: refused, with a reason.
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekg(0, std::ios::end);
    const std::streamoff middle = bytes.tellg() / 2;
    bytes.seekg(middle);
    const char was = static_cast<char>(bytes.get());
    bytes.seekp(middle);
    bytes.put(static_cast<char>(was ^ 0x04));
    bytes.close();
    const std::string damaged = replay_with_lab(file);
    EXPECT_NE(damaged.find("error: the file is damaged"), std::string::npos) << damaged;
    EXPECT_NE(damaged.find("exit 1"), std::string::npos) << damaged;
}

// Files may be no larger than this while it lives (a full disk, as the
// game sees it: a write that takes less and says why).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = SIG_DFL;
};

// A file that takes no more during play: told once, on the error output
// and in the log; play goes on; the end reports the failure, and the file
// replays up to where it stopped.
TEST_F(SessionRecordTest, AFileThatTakesNoMoreStopsTheRecordingOnce) {
    write_level(1, {PLAYER, BOTS[0], BOTS[1], BOTS[2]});
    const std::string file = dir_.path() + "/session.replay";
    constexpr size_t LIMIT = 3000;
    const std::string told = file + ": cannot write the replay: File too large; the recording stops, and the file "
                                    "keeps what was written before";
    {
        const FileSizeLimit limit(LIMIT);
        start_recording(file);
        ASSERT_TRUE(StartGame());
        key(VK_ESCAPE);
        key(VK_F3);  // shots no longer hurt: play goes on
        drain();
        testing::internal::CaptureStderr();
        int played = 0;
        for (; played < 2000 && std::filesystem::file_size(file) < LIMIT; ++played) ticks(1);
        ticks(60);  // play goes on after the failure
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "arena: " + told + "\n");
        EXPECT_EQ(world.GameState, PLAYING);
        key(VK_F12);
        int32_t code = -1;
        ASSERT_GT(passes_until_quit(20, &code), 0);
        GameShutdown();
        EXPECT_FALSE(FinishSessionRecording());
    }
    const std::vector<std::string> log = log_lines();
    EXPECT_EQ(std::count(log.begin(), log.end(), told), 1);
    EXPECT_EQ(std::filesystem::file_size(file), LIMIT);
    const std::string replayed = replay_with_lab(file);
    EXPECT_EQ(replayed.rfind("replay matches up to tick ", 0), 0u) << replayed;
    EXPECT_NE(replayed.find("where the recording was cut\nexit 3\n"), std::string::npos) << replayed;
}

// A file that cannot be made, or takes not even its header, is refused
// before any play, not after it.
TEST(SessionRecordStart, AFileThatCannotBeWrittenIsRefusedAtOnce) {
    TempDir dir;
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.path() + "/no such folder/session.replay", "No such file or directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(StartSessionRecording(c.path.c_str())) << c.path;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "arena: " + c.path + ": cannot write the replay: " + c.reason + "\n");
        EXPECT_FALSE(SessionRecording());
        EXPECT_TRUE(FinishSessionRecording());  // nothing to write
    }
}

}  // namespace
