// The frames the native game draws, for the browser tests to hold the web
// build's canvas against: the game is started as the program starts it
// (its command line, settings and start, then main-loop passes) on the
// headless back end, with the shipped data, and the frame the display was
// given last is written raw: 640 x 480 RGB565 pixels, little-endian, row by
// row.
//
//   reference_frames [OPTIONS] menu SEED OUT
//       the menu's very first frame, the millisecond clock reading SEED
//       when the window is created (the menu's dots are scattered from it)
//   reference_frames [OPTIONS] help OUT
//       the help page as F1 in the menu shows it
//   reference_frames [OPTIONS] level N|FILE OUT
//       the first frame of level N, or of the level file FILE, as
//       "arena --level N|FILE" shows it
// OPTIONS:
//   --lang ru|en   the game's language (ru by default)
//   --data DIR     the run folder with the shipped data (the build's own)
//   --mouse DX     after the first frame the mouse moves DX counts
//                  sideways: the frame shows the player turned by it
//   --ticks T      then T ticks run before the frame (none by default: the
//                  timer is the headless one, driven by hand)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/devices.h"
#include "shell/game_main.h"
#include "shell/options.h"
#include "sim/world.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* USAGE =
    "usage: reference_frames [OPTIONS] menu SEED OUT\n"
    "       reference_frames [OPTIONS] help OUT\n"
    "       reference_frames [OPTIONS] level N|FILE OUT\n"
    "options: --lang ru|en, --data DIR, --ticks T, --mouse DX\n";

int usage_error(const char* why) {
    std::fprintf(stderr, "reference_frames: %s\n%s", why, USAGE);
    return 2;
}

bool whole_number(const char* text, uint32_t* value) {
    if (text[0] == '\0' || std::strlen(text) > 10) return false;
    uint64_t n = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        n = n * 10 + static_cast<uint64_t>(*p - '0');
    }
    if (n > UINT32_MAX) return false;
    *value = static_cast<uint32_t>(n);
    return true;
}

// The game reads its data from the current directory and writes Log.txt
// there: it runs in a fresh folder that links the run folder's data.
bool link_data(const std::filesystem::path& run_dir) {
    std::error_code error;
    bool font = false;
    for (const auto& entry : std::filesystem::directory_iterator(run_dir, error)) {
        const std::string name = entry.path().filename().string();
        const bool data = name == "font_1.dat" || name == "g_help.dat" || name == "en" ||
                          (name.rfind("level", 0) == 0 && entry.path().extension() == ".dat");
        if (!data) continue;
        font = font || name == "font_1.dat";
        std::filesystem::create_symlink(entry.path(), name, error);
        if (error) return false;
    }
    return !error && font;
}

bool write_frame(const std::string& path) {
    const uint8_t* shown = HeadlessShownFrame();
    if (shown == nullptr) return false;
    const size_t pitch = static_cast<size_t>(HeadlessSurfacePitch());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int32_t row = 0; row < SCREEN_HEIGHT && out; ++row) {
        // The surface holds the pixels as the machine stores 16-bit values;
        // the file is little-endian whatever the machine.
        const uint8_t* line = shown + row * pitch;
        std::vector<char> bytes(static_cast<size_t>(SCREEN_WIDTH) * 2);
        for (int32_t x = 0; x < SCREEN_WIDTH; ++x) {
            uint16_t pixel = 0;
            std::memcpy(&pixel, line + x * 2, 2);
            bytes[static_cast<size_t>(x) * 2] = static_cast<char>(pixel & 0xFF);
            bytes[static_cast<size_t>(x) * 2 + 1] = static_cast<char>(pixel >> 8);
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    out.close();
    return static_cast<bool>(out);
}

// One pass of the main loop after another until no message waits; false
// when the game quit instead.
bool pass_until_idle() {
    int32_t code = 0;
    if (MainLoopPass(&code)) return false;
    for (int n = 0; n < 100 && HeadlessWaitingMessages() > 0; ++n) {
        if (MainLoopPass(&code)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string language = "ru";
    std::string data_dir = ARENA_RUN_DIR;
    uint32_t ticks = 0;
    int32_t mouse = 0;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool takes_value = word == "--lang" || word == "--data" || word == "--ticks" || word == "--mouse";
        if (takes_value && i + 1 < argc) {
            const std::string value = argv[++i];
            uint32_t number = 0;
            const bool negative = word == "--mouse" && value.size() > 1 && value[0] == '-';
            const bool numeric = whole_number(value.c_str() + (negative ? 1 : 0), &number);
            if (word == "--lang") {
                language = value;
            } else if (word == "--data") {
                data_dir = value;
            } else if (!numeric || number > 100000) {
                return usage_error((word + " takes a whole number up to 100000").c_str());
            } else if (word == "--ticks") {
                ticks = number;
            } else {
                mouse = negative ? -static_cast<int32_t>(number) : static_cast<int32_t>(number);
            }
        } else if (word.rfind("--", 0) == 0) {
            return usage_error(("unknown option or missing value: " + word).c_str());
        } else {
            words.push_back(word);
        }
    }
    if (words.empty()) return usage_error("what frame?");
    const std::string what = words[0];
    uint32_t seed = 0;
    const size_t expected = what == "help" ? 2 : 3;
    if ((what != "menu" && what != "help" && what != "level") || words.size() != expected) {
        return usage_error("a frame is menu SEED, help or level N|FILE, then the file to write");
    }
    if (what == "menu" && !whole_number(words[1].c_str(), &seed)) return usage_error("the clock is a whole number");
    std::error_code error;
    const std::string out = std::filesystem::absolute(words.back(), error).string();
    const std::filesystem::path run_dir = std::filesystem::absolute(data_dir, error);
    std::string level;
    bool new_game = false;
    if (what == "level") {
        // A file is named from where the tool was started; the game runs
        // elsewhere.
        uint32_t number = 0;
        const bool numbered = whole_number(words[1].c_str(), &number);
        new_game = numbered && number == 0;
        level = numbered ? words[1] : std::filesystem::absolute(words[1], error).string();
    }

    const TempDir folder;
    if (folder.path().empty() || !link_data(run_dir)) {
        std::fprintf(stderr, "reference_frames: no game data (font_1.dat) in %s\n", run_dir.string().c_str());
        return 1;
    }
    // The settings file of a first start, in the game's folder rather than
    // the user's; the language only from --lang.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    setenv("XDG_CONFIG_HOME", (folder.path() + "/config").c_str(), 1);

    // The command line the game would be started with.
    std::vector<std::string> command = {"arena", "--lang", language};
    if (what == "level") command.insert(command.end(), {"--level", level});
    std::vector<const char*> arguments;
    for (const std::string& word : command) arguments.push_back(word.c_str());
    GameOptions options;
    const int32_t prepared = PrepareGameProgram(static_cast<int>(arguments.size()), arguments.data(), options);
    if (prepared != PROGRAM_GOES_ON) return prepared == EXIT_BAD_OPTIONS ? 2 : 1;

    HeadlessReset();
    HeadlessSetTickCount(seed);
    if (!StartPreparedGame(options)) {
        std::fprintf(stderr, "reference_frames: the game did not start\n");
        return 1;
    }
    if (what == "help") {
        HeadlessKeyDown(VK_F1);
        HeadlessKeyUp(VK_F1);
    }
    bool running = pass_until_idle();
    if (running && mouse != 0) {
        // The frame drawn with the motion still shows the heading before it
        // (the turn comes after the drawing); the next one shows the turn.
        HeadlessMoveMouse(mouse, 0);
        running = pass_until_idle() && pass_until_idle();
    }
    for (uint32_t t = 0; running && t < ticks; ++t) {
        HeadlessFireTimer();
        running = pass_until_idle();
    }
    // The screen asked for, or the frame would prove nothing (a level that
    // failed to load shows a black page).
    const int32_t wanted = what == "menu"   ? MENU
                           : what == "help" ? HELP
                           : new_game       ? LEVEL_DONE  // a new game opens on its page
                                            : PLAYING;
    if (!running || HeadlessShownFrameCount() == 0 || world.GameState != wanted) {
        std::fprintf(stderr, "reference_frames: the game did not show the %s (state %d, frames %llu)\n",
                     what.c_str(), static_cast<int>(world.GameState),
                     static_cast<unsigned long long>(HeadlessShownFrameCount()));
        if (running) GameShutdown();
        return 1;
    }
    const bool written = write_frame(out);
    GameShutdown();
    if (!written) {
        std::fprintf(stderr, "reference_frames: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
