// A session played through the window procedure on the headless back end,
// recorded as arena --record does, replays to a match in arena-lab: held
// keys, mouse turns, firing, cheat keys, a trip to the menu and back, and
// the bots' wandering from the real plug-in.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_program_fixture.h"
#include "shell/session_record.h"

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

class SessionRecordTest : public GameProgramTest {
protected:
    int ticks_in_play_ = 0;
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            if (world.GameState == PLAYING) ++ticks_in_play_;
            ASSERT_TRUE(HeadlessFireTimer());
            ASSERT_FALSE(pass());
        }
    }
};

TEST_F(SessionRecordTest, ARecordedSessionReplaysToAMatch) {
    write_level(1, {PLAYER, BOTS[0], BOTS[1], BOTS[2]}, Rect{600, 200, 639, 280},
                {{200, 150, 210, 330}, {400, 0, 410, 120}});
    const std::string file = dir_.path() + "/session.replay";
    ASSERT_TRUE(StartSessionRecording(file.c_str()));
    ASSERT_TRUE(StartGame());
    ticks(5);  // the menu: nothing recorded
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
    key(VK_ESCAPE);  // the menu, where the world waits
    drain();
    ticks(5);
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

    const std::string lab = std::string(ARENA_LAB) + " replay ";
    const std::string out = run_command(lab + file + " 2>&1");
    EXPECT_EQ(out, "replay matches (" + std::to_string(ticks_in_play_) + " ticks)\n");

    // Drawn as the game draws it: a PNG every 20 ticks from the first.
    const std::string frames = dir_.path() + "/frames";
    ASSERT_TRUE(std::filesystem::create_directory(frames));
    EXPECT_EQ(run_command(lab + file + " --frames " + frames + " --every 20 2>&1"), out);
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
    const std::string damaged = run_command(lab + file + " 2>&1; echo exit $?");
    EXPECT_NE(damaged.find("error: the file is damaged"), std::string::npos) << damaged;
    EXPECT_NE(damaged.find("exit 1"), std::string::npos) << damaged;
}

}  // namespace
