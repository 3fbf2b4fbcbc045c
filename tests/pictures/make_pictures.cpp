// Renders the game's screens, with its shipped data, into PNG pictures for
// the README: the menu, the help page, the page that opens a new game and
// the opening view of a few levels. Run by scripts/pictures.sh; the pictures
// come out the same every time.
//
//   make_pictures OUTPUT_FOLDER
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bot/bot_contract.h"
#include "flow/window_procedure.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "render/font.h"
#include "render/frame.h"
#include "render/raster.h"
#include "shell/globals.h"
#include "sim/tick.h"
#include "sim/world.h"
#include "tools/image/png.h"
#include "support/shipped_data.h"

// The bots hold still for the pictures, so that every run draws the same.
extern "C" int32_t bot_move(int32_t, int32_t, int32_t, uint32_t, int32_t, const BotWall*, int32_t*, uint8_t*) {
    return 0;
}

namespace {

// Ticks of the menu's animation before its picture: a few seconds of dots
// settling and falling, as a player sees the menu soon after the start.
constexpr int MENU_TICKS = 120;
constexpr unsigned RANDOM_SEED = 2008;

std::vector<uint8_t> frame(FRAME_BYTES);
std::string out_folder;
bool all_written = true;

void save(const char* name) {
    ComposeFrame(frame.data(), 0);
    const std::string path = out_folder + "/" + name + ".png";
    if (!write_png(path, rgb_from_frame(frame.data()))) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
        all_written = false;
        return;
    }
    std::printf("%s\n", path.c_str());
}

// The game's window as it is created: the buttons, the menu's field of dots
// scattered from the random generator seeded by the clock, the help text.
bool set_up_like_the_window() {
    world = WorldState{};
    HeadlessReset();
    HeadlessSetTickCount(RANDOM_SEED);
    return PlatformCreateWindow("zorv_dev", "pictures", 0, 0, 640, 480, GameWindowProcedure) != nullptr &&
           quit_requested == 0;
}

void menu_picture() {
    world.GameState = MENU;
    world.buttons[4].highlighted = 1;  // the mouse over "New game"
    for (int t = 0; t < MENU_TICKS; ++t) {
        SimulationTick(0, 0, 0, 0, 0);
        ComposeFrame(frame.data(), 0);
    }
    save("menu");
    world.buttons[4].highlighted = 0;
}

void help_picture() {
    world.GameState = HELP;
    world.help_text.scroll_offset = 0;
    save("help");
}

// The page a new game opens with, as the New-game button shows it: level 0
// loaded, its text the introduction.
bool new_game_picture() {
    start_new_game();
    if (world.GameState != LEVEL_DONE) return false;
    save("level0_page");
    return true;
}

// A level as the player first sees it: one tick computes the heading lines.
bool level_picture(int level) {
    if (start_shipped_level(level) != 0) return false;
    SimulationTick(0, 0, 0, 0, 0);
    save(("level" + std::to_string(level)).c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    // The folder is named from where the program was started; the game's
    // files are read from the run folder.
    std::error_code error;
    const std::filesystem::path out = std::filesystem::absolute(argv[1], error);
    if (error || (std::filesystem::create_directories(out, error), error)) {
        std::fprintf(stderr, "make_pictures: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    out_folder = out.string();
    const InRunFolder run_folder;
    BitmapFont font("font_1.dat");
    if (font.error_flag != 0) {
        std::fprintf(stderr, "make_pictures: no font_1.dat in %s\n", ARENA_RUN_DIR);
        return 1;
    }
    game_font = &font;
    bool ok = set_up_like_the_window();
    if (ok) {
        menu_picture();
        help_picture();
        ok = new_game_picture();
        for (const int level : {1, 4, 7, 10}) ok = ok && level_picture(level);
    }
    game_font = nullptr;
    if (!ok) std::fprintf(stderr, "make_pictures: the shipped data in %s did not load\n", ARENA_RUN_DIR);
    return ok && all_written ? 0 : 1;
}
